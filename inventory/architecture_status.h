// The architecture verdict of an inventory entry, with its German display texts. Pure values; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class ArchitectureStatus : std::uint8_t {
    intelOnly,
    universal,
    appleSilicon,
    intelComponents,
    otherArchitecture,
    unclear,
    browserManual,
};

extern const std::array<ArchitectureStatus, 7> kAllArchitectureStatuses;

// The text the tables, the details, the reports and the CSV export show.
std::string_view rawValue(ArchitectureStatus status);

// The status whose display text equals `text` exactly (case-sensitive, whole text).
std::optional<ArchitectureStatus> architectureStatusFromRawValue(std::string_view text);
