// The three shapes of a scan report on output: a table for people, the JSON object scripts read, and the
// window's CSV file. Pure functions; main thread.
#pragma once

#include <string>

#include "inventory/scan_report.h"

enum class ReportFormat { table, json, csv };

namespace ReportFormats {

// {"apps":[...],"warnings":[...],"cancelled":…} with texts exactly as in the records; bytes that are not UTF-8
// (file names may hold any) are written as U+FFFD, because JSON text cannot carry them.
std::string json(const ScanReport& report);

// Aligned columns and a closing count line; notices are not part of it (they go to stderr).
std::string table(const ScanReport& report);

} // namespace ReportFormats
