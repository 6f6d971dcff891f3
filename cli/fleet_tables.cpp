/*
 * Turns the store's summary and machine list into text tables with a closing line of totals. Both
 * functions describe their columns, convert each item into a row of strings and leave cutting,
 * measuring and padding to aligned(). Cells are matched to columns by position alone, so the
 * column list and the row must be changed together.
 */
#include "cli/fleet_tables.h"

#include <algorithm>

#include "cli/terminal_text.h"
#include "core/iso8601.h"

namespace FleetTables {
namespace {

// Blanks between two neighbouring columns, on top of the padding.
constexpr std::size_t kGap = 2;

struct Column {
    std::string_view header;
    std::size_t limit; // the widest a cell grows
    // Numbers are padded on the left, so that their last digits line up.
    bool number;
};

// Rows of cells under the headers, each column as wide as its widest cell within its limit.
std::string aligned(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows)
{
    // Starts at zero for each column and grows with the cells. The header is measured as an
    // ordinary row, so a column is never narrower than its header as shown.
    std::vector<std::size_t> widths(columns.size());
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size() + 1);
    std::vector<std::string> header;
    for (const Column& column : columns) {
        header.emplace_back(column.header);
    }
    cells.push_back(std::move(header));
    for (const auto& row : rows) {
        cells.push_back(row);
    }
    for (auto& row : cells) {
        // Rows are indexed without a check, so each must hold at least as many cells as there are
        // columns.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Cutting comes before measuring, so the width is that of the text really shown and
            // the padding below cannot fall under zero.
            row[i] = TerminalText::fitted(row[i], columns[i].limit);
            widths[i] = std::max(widths[i], TerminalText::columns(row[i]));
        }
    }
    std::string out;
    for (const auto& row : cells) {
        std::string line;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Counted in terminal columns and not bytes, since the "ü" in "Prüfen" takes two bytes
            // but one column. Under the header "Rechner", 7 wide, the number 42 gets 5 blanks in
            // front.
            const std::size_t pad = widths[i] - TerminalText::columns(row[i]);
            if (columns[i].number) {
                line.append(pad, ' ');
                line += row[i];
            } else {
                line += row[i];
                if (i + 1 < columns.size()) {
                    line.append(pad, ' ');
                }
            }
            if (i + 1 < columns.size()) {
                line.append(kGap, ' ');
            }
        }
        // An empty last cell would leave the gap before it at the end of the line. For a line of
        // blanks alone npos + 1 wraps to 0 and the whole line is cleared.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

} // namespace

std::string summary(const FleetSummary& summary)
{
    // With every column at its limit a line has 180 columns of text and 7 gaps of 2, 194 in all.
    const std::vector<Column> columns = {{"Software", 32, false},  {"Kennung", 36, false},   {"Typ", 20, false},
                                         {"Rechner", 10, true},    {"Blockiert", 10, true}, {"Prüfen", 10, true},
                                         {"Versionen", 32, false}, {"Herstellerstatus", 30, false}};
    std::vector<std::vector<std::string>> rows;
    rows.reserve(summary.software.size());
    for (const SoftwareSummary& item : summary.software) {
        rows.push_back({item.name, item.identity, item.kind, std::to_string(item.machines),
                        std::to_string(item.blockedMachines), std::to_string(item.attentionMachines),
                        countsText(item.versions, ", "), item.vendorStatus.value_or("–")});
    }
    return aligned(columns, rows) + "\n" + std::to_string(summary.machines) + " Rechner, " +
           std::to_string(summary.ready) + " bereit, " + std::to_string(summary.blocked) + " blockiert\n";
}

std::string machines(const std::vector<FleetMachine>& machines)
{
    const std::vector<Column> columns = {{"Rechner", 32, false},    {"System", 28, false},   {"Architektur", 12, false},
                                         {"Geprüft am", 20, false}, {"Einträge", 10, true},  {"Mit Warnung", 12, true},
                                         {"Berichte", 10, true}};
    std::vector<std::vector<std::string>> rows;
    rows.reserve(machines.size());
    for (const FleetMachine& machine : machines) {
        rows.push_back({machine.name, machine.system, machine.architecture, Iso8601::format(machine.scannedAt),
                        std::to_string(machine.entries), std::to_string(machine.warnings),
                        std::to_string(machine.reports)});
    }
    // An empty list still gives the header, a blank line and "0 Rechner".
    return aligned(columns, rows) + "\n" + std::to_string(machines.size()) + " Rechner\n";
}

} // namespace FleetTables
