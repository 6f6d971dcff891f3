// The vendor check of kelvara-cli scan --check-vendors: the window's run over every entry, with the stored
// source assignments, driven synchronously on the main thread. Main thread.
#pragma once

#include <stop_token>
#include <vector>

#include "cli/progress_line.h"
#include "inventory/app_result.h"
#include "inventory/vendor_check_outcome.h"

// Named for the command: the window's vendor check is the class `VendorCheck`, linked into the same programs.
struct CommandVendorCheck {
    VendorCheckOutcome outcome;
    bool sourcesReadable = true; // false: the stored assignments could not be read safely and counted as none
};

// Writes each entry's new finding into `apps`; a stop request ends the run like the window's cancel button,
// keeping the findings made so far.
CommandVendorCheck checkVendors(std::vector<AppResult>& apps, ProgressLine& progress, std::stop_token stop);
