// The verdict of a vendor statement check, with its German display texts. Pure values; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class VendorStatus : std::uint8_t {
    notChecked,
    noSource,
    noStatement,
    review,
    incompatible,
    unsupported,
    supported,
    failed,
};

extern const std::array<VendorStatus, 8> kAllVendorStatuses;

std::string_view rawValue(VendorStatus status);

// The status whose display text equals `text` exactly (case-sensitive, whole text).
std::optional<VendorStatus> vendorStatusFromRawValue(std::string_view text);

// What the run summary counts as a negative finding.
bool isNegative(VendorStatus status);

// A page was read and analysed for the finding: every status but no source, failed and not checked.
bool isEvaluated(VendorStatus status);
