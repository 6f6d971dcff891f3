// The fleet's answer over every machine's current report — which software blocks how many machines — and the
// list of machines behind it. Plain values, built by `FleetStore` and printed by the summary formats.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A text (a version, a status) and the number of machines where it occurs.
struct MachineCount {
    std::string text;
    std::size_t machines = 0;

    bool operator==(const MachineCount&) const = default;
};

// "1.2 (3)" for each count, joined by `separator`, for the forms that show a list in one cell.
std::string countsText(const std::vector<MachineCount>& counts, std::string_view separator);

struct SoftwareSummary {
    std::string identity; // the bundle identifier, or "kind:name" without one
    std::string name;     // the most frequent one
    std::string kind;     // the most frequent one
    std::size_t machines = 0;
    std::size_t blockedMachines = 0;   // machines where it has a warning
    std::size_t attentionMachines = 0; // machines where it needs attention
    std::vector<MachineCount> versions; // by machines (descending), then text
    std::vector<MachineCount> statuses; // the same
    std::optional<std::string> vendorStatus; // of the newest vendor finding

    bool operator==(const SoftwareSummary&) const = default;
};

struct FleetSummary {
    std::size_t machines = 0;
    std::size_t ready = 0; // machines without any entry that has a warning
    std::size_t blocked = 0;
    std::vector<SoftwareSummary> software; // by blockedMachines, machines (both descending), then identity

    bool operator==(const FleetSummary&) const = default;
};

// One machine as its current report describes it.
struct FleetMachine {
    std::string name;
    std::string system;
    std::string architecture;
    std::string kelvaraVersion;
    std::chrono::system_clock::time_point scannedAt;
    std::size_t entries = 0;
    std::size_t warnings = 0; // entries with a warning
    std::size_t reports = 0;  // stored reports of the machine, the current one included

    bool operator==(const FleetMachine&) const = default;
};
