/*
 * Builds the fleet summary and the machine list as JSON trees and turns both into text through one
 * shared writer. The initializer lists fix the field names and their order, since ordered_json
 * keeps keys as inserted. List items come out in the order of the vectors passed in.
 */
#include "fleet/summary_json.h"

#include <nlohmann/json.hpp>

#include "core/iso8601.h"

namespace SummaryJson {
namespace {

using Json = nlohmann::ordered_json;

Json counts(const std::vector<MachineCount>& list, const char* key)
{
    // Starts as an array, not as null, so that an empty list is written as [] and a reader can
    // loop over it without a special case.
    Json out = Json::array();
    for (const MachineCount& count : list) {
        out.push_back({{key, count.text}, {"machines", count.machines}});
    }
    return out;
}

// Texts come from reports and stay as they are; a byte that is not UTF-8 cannot be in JSON text and becomes
// U+FFFD, as in the reports themselves.
std::string dumped(const Json& value)
{
    // Indents by two spaces and leaves non-ASCII text as UTF-8. Without the replace handler, dump
    // would throw on an invalid byte.
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace

std::string summary(const FleetSummary& summary)
{
    Json software = Json::array();
    for (const SoftwareSummary& item : summary.software) {
        // Without a vendor status the key is still written, with null, so each software object has
        // the same nine keys.
        software.push_back({{"identity", item.identity},
                            {"name", item.name},
                            {"kind", item.kind},
                            {"machines", item.machines},
                            {"blockedMachines", item.blockedMachines},
                            {"attentionMachines", item.attentionMachines},
                            {"versions", counts(item.versions, "version")},
                            {"statuses", counts(item.statuses, "status")},
                            {"vendorStatus", item.vendorStatus ? Json(*item.vendorStatus) : Json()}});
    }
    return dumped({{"machines", summary.machines},
                   {"ready", summary.ready},
                   {"blocked", summary.blocked},
                   {"software", std::move(software)}});
}

std::string machines(const std::vector<FleetMachine>& machines)
{
    Json list = Json::array();
    for (const FleetMachine& machine : machines) {
        list.push_back({{"name", machine.name},
                        {"system", machine.system},
                        {"architecture", machine.architecture},
                        {"kelvaraVersion", machine.kelvaraVersion},
                        {"scannedAt", Iso8601::format(machine.scannedAt)},
                        {"entries", machine.entries},
                        {"warnings", machine.warnings},
                        {"reports", machine.reports}});
    }
    return dumped({{"machines", std::move(list)}});
}

} // namespace SummaryJson
