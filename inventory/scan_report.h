// `ScanReport`, what one scan returns, also when it was cancelled. A plain value.
#pragma once

#include <string>
#include <vector>

#include "inventory/app_result.h"

struct ScanReport {
    std::vector<AppResult> apps;       // sorted by name as a file browser orders names
    std::vector<std::string> warnings; // access notices in the order they arose
    bool cancelled = false;

    bool operator==(const ScanReport&) const = default;
};
