// `ReportOrigin`: which machine a report describes, when its scan ran and which version made it — the keys a
// report carries before its entries. Plain values.
#pragma once

#include <chrono>
#include <string>

struct ReportMachine {
    std::string name;         // the computer's name as its owner set it
    std::string system;       // the scanned system's name and version as it states them; empty when unknown
    std::string architecture; // "arm64", "x86_64" …; empty for a scanned volume

    bool operator==(const ReportMachine&) const = default;
};

struct ReportOrigin {
    std::string kelvaraVersion;
    std::chrono::system_clock::time_point scannedAt; // whole seconds: a report writes no fraction
    ReportMachine machine;

    bool operator==(const ReportOrigin&) const = default;
};
