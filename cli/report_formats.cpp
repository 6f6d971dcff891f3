#include "cli/report_formats.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "inventory/csv_export.h"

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

// Characters (code points) in UTF-8 text: close enough to terminal columns for the names we show.
std::size_t columns(const std::string& text)
{
    return std::size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string clipped(const std::string& text, std::size_t limit)
{
    if (columns(text) <= limit) {
        return text;
    }
    std::size_t kept = 0;
    std::size_t at = 0;
    while (at < text.size() && kept < limit - 1) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            ++at;
        }
        ++kept;
    }
    return text.substr(0, at) + "…";
}

// Line breaks and tabs inside a name would break the table's rows.
std::string oneLine(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return text;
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
        rows.push_back({oneLine(app.name), std::string(rawValue(app.kind)), oneLine(app.version), app.status,
                        app.architectures, app.assessment(), oneLine(app.path)});
        warnings += app.hasWarning() ? 1 : 0;
        attention += app.needsAttention() ? 1 : 0;
    }
    std::vector<std::size_t> widths(header.size(), 0);
    for (auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = clipped(row[i], kLimits[i]);
            widths[i] = std::max(widths[i], columns(row[i]));
        }
    }
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            out += row[i];
            if (i + 1 < row.size()) {
                out += std::string(widths[i] - columns(row[i]) + 2, ' ');
            }
        }
        out += '\n';
    }
    out += "\n" + std::to_string(report.apps.size()) + " Einträge, " + std::to_string(warnings) + " mit Warnung, " +
           std::to_string(attention) + " prüfen" + (report.cancelled ? " (Suche abgebrochen)" : "") + "\n";
    return out;
}

} // namespace ReportFormats
