// `VendorRunSummary`: the counts the vendor panel, the vendor report and the summary strip show over a list of
// checked entries. A plain value; any thread.
#pragma once

#include <cstddef>
#include <vector>

#include "inventory/app_result.h"

struct VendorRunSummary {
    std::vector<AppResult> items;

    // Entries whose page was read and analysed (no source, failed and unchecked entries are not).
    [[nodiscard]] std::size_t evaluated() const;
    [[nodiscard]] std::size_t missing() const; // no source
    [[nodiscard]] std::size_t failed() const;
    [[nodiscard]] std::size_t negative() const; // incompatible or unsupported

    bool operator==(const VendorRunSummary&) const = default;
};
