// `VendorCheckOutcome`: what a vendor check over a scan's entries came to, as a report carries it. A plain value.
#pragma once

#include <cstddef>
#include <string>

struct VendorCheckOutcome {
    std::string finalText; // the run's closing message
    bool cancelled = false;
    std::size_t checked = 0; // entries that got a finding
    std::size_t total = 0;   // entries the check was to cover

    bool operator==(const VendorCheckOutcome&) const = default;
};
