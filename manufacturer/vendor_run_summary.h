// `VendorRunSummary`: the counts the vendor panel, the vendor report and the summary strip show over a list of
// checked entries. A plain value; any thread.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "inventory/app_result.h"

struct VendorRunSummary {
    // All four counts at once. Counts of two parts of a list add up to the counts of the whole, so a list that
    // grows is counted over its new entries only.
    struct Counts {
        std::size_t evaluated = 0; // the page was read and analysed (not no source, failed or unchecked)
        std::size_t missing = 0;   // no source
        std::size_t failed = 0;
        std::size_t negative = 0; // incompatible or unsupported

        Counts& operator+=(const Counts& other);
        bool operator==(const Counts&) const = default;
    };

    std::vector<AppResult> items;

    // Counts entries kept elsewhere without copying them; entries without a finding are never counted.
    [[nodiscard]] static Counts count(std::span<const AppResult> items);

    [[nodiscard]] std::size_t evaluated() const { return count(items).evaluated; }
    [[nodiscard]] std::size_t missing() const { return count(items).missing; }
    [[nodiscard]] std::size_t failed() const { return count(items).failed; }
    [[nodiscard]] std::size_t negative() const { return count(items).negative; }

    bool operator==(const VendorRunSummary&) const = default;
};
