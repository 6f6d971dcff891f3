// The three shapes of a scan report on output: a table for people, the JSON object scripts read, and the
// window's CSV file, each written to the output as it is formatted. Main thread.
#pragma once

#include <cstddef>
#include <optional>

#include "cli/output.h"
#include "inventory/report_origin.h"
#include "inventory/scan_report.h"
#include "inventory/vendor_check_outcome.h"

enum class ReportFormat { table, json, csv };

namespace ReportFormats {

// {"kelvaraVersion","scannedAt","machine":{"name","system","architecture"},"apps":[...],"warnings":[...],
// "cancelled":…} with texts exactly as in the records — the first three only with an `origin` — followed by
// "vendorCheck":{"cancelled","checked","total"} when a vendor check ran; bytes that are not UTF-8 (file names
// may hold any) are written as U+FFFD, because JSON text cannot carry them.
void writeJson(const ScanReport& report, const ReportOrigin* origin, const VendorCheckOutcome* vendorCheck,
               OutputStream& out);

// Aligned columns and a closing count line; notices are not part of it (they go to stderr). With
// `terminalColumns` the columns are narrowed until each line fits, the path shortened in its middle.
void writeTable(const ScanReport& report, std::optional<std::size_t> terminalColumns, OutputStream& out);

} // namespace ReportFormats
