// The fleet's summary and machine list as aligned tables for people, German like the window; control
// characters in names are neutralised, long texts cut with "…". Main thread.
#pragma once

#include <string>
#include <vector>

#include "fleet/fleet_summary.h"

namespace FleetTables {

// The software table, then one line with the totals.
std::string summary(const FleetSummary& summary);

std::string machines(const std::vector<FleetMachine>& machines);

} // namespace FleetTables
