// What `scan` and `report` share after the inventory is known: the output format and file, the window's
// filters, and the compliance exit. Parsing those options, and delivering a report with them. Main thread.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/exit_status.h"
#include "cli/interrupt.h"
#include "cli/report_formats.h"
#include "inventory/result_filter.h"
#include "inventory/scan_report.h"

enum class FailOn { warning, attention };

struct ReportOptions {
    std::optional<ReportFormat> format;
    std::optional<std::string> output; // absolute
    ResultFilter filter;
    std::optional<FailOn> failOn;

    // Takes args[i] (and its value) when it is one of these options, advancing `i` past a value. No value when
    // args[i] is none of them; otherwise an empty text, or the error line for a bad value.
    std::optional<std::string> take(std::span<const std::string_view> args, std::size_t& i);
};

// Lists the entries that pass the filter in the chosen format (table on a terminal without --output, json
// otherwise), the notices on stderr for table and csv. The status: an output failure, else 130 when
// `interrupt` saw Ctrl-C by the time the report was out, else 3 when --fail-on matches a listed entry, else 0.
// `origin` goes into the JSON form only.
ExitStatus deliverReport(ScanReport report, const ReportOrigin* origin, const VendorCheckOutcome* vendorCheck,
                         const ReportOptions& options, InterruptWatch* interrupt);
