// `ScanProgress`, the snapshot a running scan hands to its observer. A value: its record list is a shared,
// immutable view (result_list.h), so handing a snapshot to another thread copies a pointer, not the records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "inventory/result_list.h"

inline constexpr std::string_view kSearchingAppName = "Programme und Plugins suchen";

struct ScanProgress {
    std::string appName{kSearchingAppName};
    std::string path;
    ResultList completedResults; // in name order
    std::int64_t completedApps = 0;
    std::int64_t checkedFiles = 0;
    std::int64_t visitedItems = 0;
    bool isPaused = false;

    bool operator==(const ScanProgress&) const = default;
};

// Receives the snapshots of a running scan, on the scan's thread.
using ProgressObserver = std::function<void(const ScanProgress&)>;
