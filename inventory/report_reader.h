// Reading back a report that `scan --format json` wrote, for `report` and the fleet store: the machine and time
// it names, the records, notices and flags, and the vendor check's outcome when the scan ran one. It accepts
// exactly what schemas/report.schema.json describes and reads as it goes, so a report costs its records'
// memory, never a tree of the whole document — or only one record's, for a caller that takes each record as it
// is complete. Any thread.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "inventory/report_origin.h"
#include "inventory/scan_report.h"
#include "inventory/vendor_check_outcome.h"

struct ReadReport {
    std::optional<ReportOrigin> origin; // absent from reports written before they named their machine
    ScanReport report;
    std::optional<VendorCheckOutcome> vendorCheck; // without its closing text, which the file does not hold
};

namespace ReportReader {

// The report read from `in`, or one line naming what is wrong (not JSON, cut short, a missing, mistyped or
// unknown field with its place, an unknown kind or status, a key given twice, nesting deeper than any report
// has).
std::variant<ReadReport, std::string> read(std::istream& in);

// The same, handing each record of "apps" to `take` as soon as it is read instead of keeping it: the report
// returned holds no apps. A record taken before a later part turns out wrong was still handed over.
std::variant<ReadReport, std::string> read(std::istream& in, const std::function<void(AppResult&&)>& take);

// The same for a report held in memory.
std::variant<ReadReport, std::string> parse(std::string_view text);

} // namespace ReportReader
