// The stored outcome of a vendor statement check for one entry, and its keyed serialised form. Pure values;
// any thread. It lives beside the inventory records because every `AppResult` may carry one.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "inventory/vendor_status.h"

struct VendorFinding {
    VendorStatus status = VendorStatus::notChecked;
    std::string source;
    std::chrono::system_clock::time_point checkedAt;
    std::string evidence;
    std::string note;

    bool operator==(const VendorFinding&) const = default;
};

// {"status": display text, "source", "checkedAt": ISO 8601 UTC, "evidence", "note"}, keys in field order.
nlohmann::ordered_json toJson(const VendorFinding& finding);

// Needs all five keys with text values, a known status display text and a readable time.
std::optional<VendorFinding> vendorFindingFromJson(const nlohmann::json& value);
