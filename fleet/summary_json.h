// The fleet's summary and machine list as the JSON objects scripts read. Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "fleet/fleet_summary.h"

namespace SummaryJson {

// {"machines","ready","blocked","software":[{"identity","name","kind","machines","blockedMachines",
// "attentionMachines","versions":[{"version","machines"}],"statuses":[{"status","machines"}],"vendorStatus"}]}
std::string summary(const FleetSummary& summary);

// {"machines":[{"name","system","architecture","kelvaraVersion","scannedAt","entries","warnings","reports"}]}
std::string machines(const std::vector<FleetMachine>& machines);

} // namespace SummaryJson
