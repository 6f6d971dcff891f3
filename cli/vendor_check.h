// The vendor check of kelvara-cli scan --check-vendors: the window's run over every entry, with the stored
// source assignments, driven synchronously on the main thread. Main thread.
#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

#include "cli/progress_line.h"
#include "inventory/app_result.h"

struct VendorCheckOutcome {
    std::string finalText; // the run's closing message
    bool cancelled = false;
    std::size_t checked = 0; // entries that got a finding
    std::size_t total = 0;   // entries the check was to cover
};

// Writes each entry's new finding into `apps`; a stop request ends the run like the window's cancel button,
// keeping the findings made so far.
VendorCheckOutcome checkVendors(std::vector<AppResult>& apps, ProgressLine& progress, std::stop_token stop);
