#include "inventory/csv_export.h"

#include <array>
#include <string_view>

#include "core/iso8601.h"
#include "core/white_space.h"

namespace CsvExport {
namespace {

using namespace std::string_view_literals;

constexpr std::array kHeaders{
    "Eintrag"sv,          "Typ"sv,    "Version"sv,           "Bundle-ID"sv, "Architekturprüfung"sv,
    "Architektur"sv,      "Pfad"sv,   "Intel-Komponenten"sv, "Warnung"sv,   "macOS-28-Bewertung"sv,
    "Herstellerstatus"sv, "Quelle"sv, "Geprüft am"sv,        "Textfund"sv,  "Hinweis"sv,
};

constexpr std::string_view kComponentSeparator = " | ";

// A spreadsheet takes a cell for a formula by its first character after blanks and line breaks. The guard looks
// at the first code point after Unicode white space rather than the first grapheme: "=" followed by a
// combining mark is a different grapheme, but a spreadsheet may still read the "=", so it is guarded as well.
bool looksLikeFormula(std::string_view value)
{
    // The four guard characters are ASCII, so the first byte after the white space decides.
    const std::string_view trimmed = WhiteSpace::trimmed(value);
    return !trimmed.empty() && std::string_view("=+-@").find(trimmed.front()) != std::string_view::npos;
}

std::string joinedComponents(const std::vector<std::string>& components)
{
    std::string joined;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0) {
            joined += kComponentSeparator;
        }
        joined += components[i];
    }
    return joined;
}

void appendRow(std::string& out, const AppResult& app)
{
    const auto& finding = app.vendorFinding;
    const std::string fields[] = {
        app.name,
        std::string(rawValue(app.kind)),
        app.version,
        app.bundleIdentifier,
        std::string(rawValue(app.status)),
        app.architectures,
        app.path,
        joinedComponents(app.components),
        app.hasWarning() ? "Ja" : "Nein",
        app.assessment(),
        std::string(rawValue(vendorStatus(app))),
        finding ? finding->source : std::string(),
        finding ? Iso8601::format(finding->checkedAt) : std::string(),
        finding ? finding->evidence : std::string(),
        finding ? finding->note : std::string(),
    };
    static_assert(std::size(fields) == kHeaders.size());
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) {
            out += ',';
        }
        appendField(out, fields[i]);
    }
}

} // namespace

void appendField(std::string& out, std::string_view value)
{
    out += '"';
    if (looksLikeFormula(value)) {
        out += '\'';
    }
    for (const char c : value) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void write(const std::vector<AppResult>& results, const std::function<void(std::string_view)>& out)
{
    std::string row(kByteOrderMark);
    for (std::size_t i = 0; i < kHeaders.size(); ++i) {
        if (i > 0) {
            row += ',';
        }
        appendField(row, kHeaders[i]);
    }
    out(row);
    for (const auto& app : results) {
        row.assign(kRowSeparator);
        appendRow(row, app);
        out(row);
    }
}

std::string text(const std::vector<AppResult>& results)
{
    std::string out;
    write(results, [&out](std::string_view part) { out += part; });
    return out;
}

} // namespace CsvExport
