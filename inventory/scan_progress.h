// `ScanProgress`, the snapshot a running scan hands to its observer. A value: the record list is shared,
// immutable storage, so handing a snapshot to another thread copies a pointer, not thousands of records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inventory/app_result.h"

inline constexpr std::string_view kSearchingAppName = "Programme und Plugins suchen";

struct ScanProgress {
    std::string appName{kSearchingAppName};
    std::string path;
    // Sorted by name; never null. Shared between snapshots until the record count changes.
    std::shared_ptr<const std::vector<AppResult>> completedResults = std::make_shared<const std::vector<AppResult>>();
    std::int64_t completedApps = 0;
    std::int64_t checkedFiles = 0;
    std::int64_t visitedItems = 0;
    bool isPaused = false;

    bool operator==(const ScanProgress& other) const
    {
        return appName == other.appName && path == other.path && *completedResults == *other.completedResults &&
               completedApps == other.completedApps && checkedFiles == other.checkedFiles &&
               visitedItems == other.visitedItems && isPaused == other.isPaused;
    }
};
