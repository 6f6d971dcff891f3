// The fleet's summary and machine list as comma-separated files, in the form of the window's CSV export (byte
// order mark, every field quoted, CRLF, formula-like cells neutralised). Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "fleet/fleet_summary.h"

namespace SummaryCsv {

// One row per software; versions and statuses as "1.2 (3) | 1.1 (1)".
std::string summary(const FleetSummary& summary);

std::string machines(const std::vector<FleetMachine>& machines);

} // namespace SummaryCsv
