// Reading back a report that `scan --format json` wrote, for `report`: the records, notices and flags, and the
// vendor check's outcome when the scan ran one. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/vendor_check.h"
#include "inventory/scan_report.h"

struct ReadReport {
    ScanReport report;
    std::optional<VendorCheckOutcome> vendorCheck; // without its closing text, which the file does not hold
};

namespace ReportReader {

// The report in `text`, or one line naming what is wrong (not JSON, cut short, a missing or mistyped field
// with its place, an unknown kind or status, nesting deeper than any report has).
std::variant<ReadReport, std::string> parse(std::string_view text);

} // namespace ReportReader
