/*
 * Converts a finding to a keyed JSON object and back; reading checks the shape first, then the two
 * values that need parsing.
 */
#include "inventory/vendor_finding.h"

#include <nlohmann/json.hpp>

#include "core/iso8601.h"

nlohmann::ordered_json toJson(const VendorFinding& finding)
{
    // An ordered_json keeps insertion order, so the order of these assignments is the key order
    // written out.
    nlohmann::ordered_json value;
    value["status"] = std::string(rawValue(finding.status));
    value["source"] = finding.source;
    value["checkedAt"] = Iso8601::format(finding.checkedAt);
    value["evidence"] = finding.evidence;
    value["note"] = finding.note;
    return value;
}

std::optional<VendorFinding> vendorFindingFromJson(const nlohmann::json& value)
{
    if (!value.is_object()) {
        return std::nullopt;
    }
    // The unchecked lookups and string references below rely on this loop having proved every key
    // present and textual; extra keys are ignored.
    for (const char* key : {"status", "source", "checkedAt", "evidence", "note"}) {
        const auto it = value.find(key);
        if (it == value.end() || !it->is_string()) {
            return std::nullopt;
        }
    }
    const auto status = vendorStatusFromRawValue(value["status"].get_ref<const std::string&>());
    const auto checkedAt = Iso8601::parse(value["checkedAt"].get_ref<const std::string&>());
    // An unknown status text or unreadable time rejects the whole finding instead of falling back
    // to a default.
    if (!status || !checkedAt) {
        return std::nullopt;
    }
    return VendorFinding{.status = *status,
                         .source = value["source"].get<std::string>(),
                         .checkedAt = *checkedAt,
                         .evidence = value["evidence"].get<std::string>(),
                         .note = value["note"].get<std::string>()};
}
