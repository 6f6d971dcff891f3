#include "cli/report_formats.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli/terminal_text.h"

namespace ReportFormats {
namespace {

nlohmann::ordered_json appJson(const AppResult& app)
{
    nlohmann::ordered_json value;
    value["name"] = app.name;
    value["version"] = app.version;
    value["path"] = app.path;
    value["status"] = app.status;
    value["components"] = app.components;
    value["architectures"] = app.architectures;
    value["bundleIdentifier"] = app.bundleIdentifier;
    value["kind"] = std::string(rawValue(app.kind));
    value["hasWarning"] = app.hasWarning();
    value["needsAttention"] = app.needsAttention();
    value["assessment"] = app.assessment();
    value["vendorFinding"] = app.vendorFinding ? toJson(*app.vendorFinding) : nlohmann::ordered_json();
    return value;
}

} // namespace

std::string json(const ScanReport& report)
{
    nlohmann::ordered_json value;
    value["apps"] = nlohmann::ordered_json::array();
    for (const auto& app : report.apps) {
        value["apps"].push_back(appJson(app));
    }
    value["warnings"] = report.warnings;
    value["cancelled"] = report.cancelled;
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string table(const ScanReport& report)
{
    const std::vector<std::string> header = {
        "Eintrag", "Typ", "Version", "Architekturprüfung", "Architektur", "macOS-28-Bewertung", "Pfad"};
    constexpr std::size_t kLimits[] = {40, 20, 16, 24, 24, 30, SIZE_MAX};
    std::vector<std::vector<std::string>> rows{header};
    std::size_t warnings = 0;
    std::size_t attention = 0;
    for (const auto& app : report.apps) {
        rows.push_back({app.name, std::string(rawValue(app.kind)), app.version, app.status, app.architectures,
                        app.assessment(), app.path});
        warnings += app.hasWarning() ? 1 : 0;
        attention += app.needsAttention() ? 1 : 0;
    }
    std::vector<std::size_t> widths(header.size(), 0);
    for (auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = TerminalText::fitted(row[i], kLimits[i]);
            widths[i] = std::max(widths[i], TerminalText::columns(row[i]));
        }
    }
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            out += row[i];
            if (i + 1 < row.size()) {
                out += std::string(widths[i] - TerminalText::columns(row[i]) + 2, ' ');
            }
        }
        out += '\n';
    }
    out += "\n" + std::to_string(report.apps.size()) + " Einträge, " + std::to_string(warnings) + " mit Warnung, " +
           std::to_string(attention) + " prüfen" + (report.cancelled ? " (Suche abgebrochen)" : "") + "\n";
    return out;
}

} // namespace ReportFormats
