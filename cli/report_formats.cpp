/*
 * Formats a scan report as JSON or as a table and passes it to the OutputStream piece by piece.
 * writeJson sets the outer braces, keys and commas by hand and lets JsonWriter serialise the
 * values, with appJson building the object for one entry at a time. writeTable goes over the
 * entries twice, to measure and then to print, with fitInto narrowing the widths in between for a
 * terminal. Neither finishes the stream, which is left to the caller.
 */
#include "cli/report_formats.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "cli/terminal_text.h"
#include "core/iso8601.h"

namespace ReportFormats {
namespace {

using Json = nlohmann::ordered_json;

// ordered_json keeps the order of insertion, so the order of these lines is the order of the keys
// in the output.
Json appJson(const AppResult& app)
{
    Json value;
    value["name"] = app.name;
    value["version"] = app.version;
    value["path"] = app.path;
    value["status"] = std::string(rawValue(app.status));
    value["components"] = app.components;
    value["architectures"] = app.architectures;
    value["bundleIdentifier"] = app.bundleIdentifier;
    value["kind"] = std::string(rawValue(app.kind));
    value["hasWarning"] = app.hasWarning();
    value["needsAttention"] = app.needsAttention();
    value["assessment"] = app.assessment();
    // Written as null and not left out when there is no finding, since record() in the report
    // reader refuses an entry without the key.
    value["vendorFinding"] = app.vendorFinding ? toJson(*app.vendorFinding) : Json();
    return value;
}

// Serialises one value at a given depth of the document, exactly as dumping the whole document with an
// indent of 2 would, so the report never has to exist as one tree.
class JsonWriter {
public:
    // The serializer appends to m_text, which value() empties before each use. On bytes that are
    // not UTF-8 the library's default handler would throw, hence the replacing one.
    explicit JsonWriter(OutputStream& out)
        : m_out(out),
          m_serializer(nlohmann::detail::output_adapter<char>(m_text), ' ', nlohmann::json::error_handler_t::replace)
    {
    }

    void value(const Json& value, unsigned depth)
    {
        m_text.clear();
        // The serializer does not indent the first line, so the caller writes the blanks before
        // the value. At depth 2 the current indent is 4: an entry's members stand at 6 blanks and
        // its closing brace at 4.
        m_serializer.dump(value, true, false, 2, depth * 2);
        m_out.write(m_text);
    }
    void raw(std::string_view text) { m_out.write(text); }

private:
    OutputStream& m_out;
    std::string m_text;
    nlohmann::detail::serializer<Json> m_serializer;
};

constexpr std::size_t kColumns = 7;
using Row = std::array<std::string, kColumns>;

constexpr std::size_t kGap = 2; // blanks between two columns

// Narrows one column at a time until a row fits into `available` columns: the one widest for its weight, so the
// path (which tells entries apart) and the name keep more than the rest. Every column keeps a few characters,
// so none vanishes on a narrow terminal.
void fitInto(std::array<std::size_t, kColumns>& widths, std::size_t available)
{
    constexpr std::size_t kNarrowest = 6;
    constexpr std::array<std::size_t, kColumns> kWeights = {3, 2, 2, 2, 2, 2, 4};
    // The gaps count too: 2 * 6 = 12 blanks, so seven columns at the floor of 6 need 54 in all.
    std::size_t total = kGap * (kColumns - 1);
    for (const std::size_t width : widths) {
        total += width;
    }
    while (total > available) {
        std::size_t widest = kColumns;
        for (std::size_t i = kColumns; i-- > 0;) {
            // Compares width per weight by cross-multiplying, which avoids fractions. With a path
            // of 60 and a name of 40, 40 * 4 = 160 is not above 60 * 3 = 180, so the path shrinks;
            // once it is at 53, the name is chosen with 160 against 159. On a tie the column
            // further right stays chosen.
            if (widths[i] > kNarrowest &&
                (widest == kColumns || widths[i] * kWeights[widest] > widths[widest] * kWeights[i])) {
                widest = i;
            }
        }
        if (widest == kColumns) {
            // No column is above the floor any more, so the row stays wider than asked; going on
            // would index past the array.
            return;
        }
        --widths[widest];
        --total;
    }
}

// The order must match `header`, kLimits and kWeights, and the path must stay last, where kPath
// expects it.
Row tableRow(const AppResult& app)
{
    return {app.name,          std::string(rawValue(app.kind)),
            app.version,       std::string(rawValue(app.status)),
            app.architectures, app.assessment(),
            app.path};
}

} // namespace

void writeJson(const ScanReport& report, const ReportOrigin* origin, const VendorCheckOutcome* vendorCheck,
               OutputStream& out)
{
    JsonWriter json(out);
    json.raw("{\n");
    if (origin != nullptr) {
        json.raw("  \"kelvaraVersion\": ");
        json.value(Json(origin->kelvaraVersion), 1);
        json.raw(",\n  \"scannedAt\": ");
        json.value(Json(Iso8601::format(origin->scannedAt)), 1);
        json.raw(",\n  \"machine\": ");
        json.value(Json{{"name", origin->machine.name},
                        {"system", origin->machine.system},
                        {"architecture", origin->machine.architecture}},
                   1);
        json.raw(",\n");
    }
    // The last entry writes the closing bracket, so an empty list, for which the loop does not
    // run, has to be closed here.
    json.raw(report.apps.empty() ? "  \"apps\": []" : "  \"apps\": [\n");
    for (std::size_t i = 0; i < report.apps.size(); ++i) {
        json.raw("    ");
        json.value(appJson(report.apps[i]), 2);
        json.raw(i + 1 < report.apps.size() ? ",\n" : "\n  ]");
    }
    json.raw(",\n  \"warnings\": ");
    json.value(Json(report.warnings), 1);
    json.raw(report.cancelled ? ",\n  \"cancelled\": true" : ",\n  \"cancelled\": false");
    if (vendorCheck != nullptr) {
        json.raw(",\n  \"vendorCheck\": ");
        json.value(Json{{"cancelled", vendorCheck->cancelled},
                        {"checked", vendorCheck->checked},
                        {"total", vendorCheck->total}},
                   1);
    }
    json.raw("\n}\n");
}

void writeTable(const ScanReport& report, std::optional<std::size_t> terminalColumns, OutputStream& out)
{
    const Row header = {"Eintrag", "Typ", "Version", "Architekturprüfung", "Architektur", "macOS-28-Bewertung", "Pfad"};
    constexpr std::size_t kLimits[kColumns] = {40, 20, 16, 24, 24, 30, SIZE_MAX};
    constexpr std::size_t kPath = kColumns - 1;
    // Two passes over the records, so that only one row is held at a time: the widths, then the rows.
    std::array<std::size_t, kColumns> widths{};
    const auto measure = [&](const Row& row) {
        for (std::size_t i = 0; i < kColumns; ++i) {
            // Measured after cutting to the limit, so a single long name cannot widen its column
            // past 40.
            widths[i] = std::max(widths[i], TerminalText::columns(TerminalText::fitted(row[i], kLimits[i])));
        }
    };
    measure(header);
    std::size_t warnings = 0;
    std::size_t attention = 0;
    for (const auto& app : report.apps) {
        measure(tableRow(app));
        warnings += app.hasWarning() ? 1 : 0;
        attention += app.needsAttention() ? 1 : 0;
    }
    if (terminalColumns) {
        fitInto(widths, *terminalColumns);
    }
    std::string line;
    const auto print = [&](const Row& row) {
        line.clear();
        for (std::size_t i = 0; i < kColumns; ++i) {
            const std::string cell = i == kPath ? TerminalText::shortenedInMiddle(row[i], widths[i])
                                                : TerminalText::fitted(row[i], widths[i]);
            line += cell;
            if (i + 1 < kColumns) {
                // The subtraction is unsigned and counts on the cell being no wider than its
                // column. The last column gets no padding.
                line.append(widths[i] - TerminalText::columns(cell) + kGap, ' ');
            }
        }
        line += '\n';
        out.write(line);
    };
    print(header);
    for (const auto& app : report.apps) {
        print(tableRow(app));
    }
    out.write("\n" + std::to_string(report.apps.size()) + " Einträge, " + std::to_string(warnings) + " mit Warnung, " +
              std::to_string(attention) + " prüfen" + (report.cancelled ? " (Suche abgebrochen)" : "") + "\n");
}

} // namespace ReportFormats
