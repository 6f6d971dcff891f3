// Reading back a report that `scan --format json` wrote, for `report`: the records, notices and flags, and the
// vendor check's outcome when the scan ran one. It accepts exactly what schemas/report.schema.json describes
// and reads as it goes, so a report costs its records' memory, never a tree of the whole document. Main thread.
#pragma once

#include <istream>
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

// The report read from `in`, or one line naming what is wrong (not JSON, cut short, a missing, mistyped or
// unknown field with its place, an unknown kind or status, a key given twice, nesting deeper than any report
// has).
std::variant<ReadReport, std::string> read(std::istream& in);

// The same for a report held in memory.
std::variant<ReadReport, std::string> parse(std::string_view text);

} // namespace ReportReader
