// Entries with the findings a vendor run leaves on them, built by the tests of the vendor report and panels.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "inventory/app_result.h"

// Version 2.1, under /Applications, keyed by `identifier` when it is given and by its path otherwise.
inline AppResult checkedEntry(const std::string& name, const std::string& identifier = "",
                              std::optional<VendorFinding> finding = std::nullopt)
{
    return AppResult{.name = name,
                     .version = "2.1",
                     .path = "/Applications/" + name + ".app",
                     .bundleIdentifier = identifier,
                     .vendorFinding = finding};
}

// The moment every built finding was fetched.
inline constexpr std::chrono::system_clock::time_point kCheckedAt{std::chrono::seconds(1'765'000'000)};

inline VendorFinding finding(VendorStatus status, const std::string& source, const std::string& note,
                             const std::string& evidence = "")
{
    return {.status = status, .source = source, .checkedAt = kCheckedAt, .evidence = evidence, .note = note};
}
