// Reports for the fleet tests, written as `scan --format json` writes them. Any thread.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace FleetReports {

inline nlohmann::json finding(const std::string& status, const std::string& checkedAt)
{
    return {{"status", status}, {"source", "https://vendor.example/"}, {"checkedAt", checkedAt},
            {"evidence", ""},   {"note", ""}};
}

inline nlohmann::json app(const std::string& name, const std::string& version, const std::string& identifier,
                          const std::string& status, const std::string& kind = "Programm",
                          const nlohmann::json& vendorFinding = nullptr)
{
    return {{"name", name},
            {"version", version},
            {"path", "/Applications/" + name + ".app"},
            {"status", status},
            {"components", nlohmann::json::array()},
            {"architectures", "x86_64"},
            {"bundleIdentifier", identifier},
            {"kind", kind},
            {"hasWarning", false},
            {"needsAttention", false},
            {"assessment", ""},
            {"vendorFinding", vendorFinding}};
}

// Without a machine name the report has no origin keys at all, as one written before they existed.
inline std::string report(const std::string& machine, const std::string& scannedAt,
                          const std::vector<nlohmann::json>& apps)
{
    nlohmann::json document = {{"apps", apps}, {"warnings", nlohmann::json::array()}, {"cancelled", false}};
    if (!machine.empty()) {
        document["kelvaraVersion"] = "0.1.0";
        document["scannedAt"] = scannedAt;
        document["machine"] = {{"name", machine}, {"system", "macOS 15.1"}, {"architecture", "arm64"}};
    }
    return document.dump(2);
}

} // namespace FleetReports
