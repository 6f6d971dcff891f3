/*
 * Turns the fleet's summary and its machine list into CSV text with German column titles. Both
 * functions start from an empty text and pass the title row, then one row per item, to
 * `appendRow`, which leaves the form of each field to `CsvExport`; an empty list gives the titles
 * alone.
 */
#include "fleet/summary_csv.h"

#include <initializer_list>

#include "core/iso8601.h"
#include "inventory/csv_export.h"

namespace SummaryCsv {
namespace {

void appendRow(std::string& out, std::initializer_list<std::string> fields)
{
    // Empty text marks the first row, which gets the byte order mark; later rows get the separator
    // in front, so none follows the last row.
    out += out.empty() ? CsvExport::kByteOrderMark : CsvExport::kRowSeparator;
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) {
            out += ',';
        }
        CsvExport::appendField(out, field);
        first = false;
    }
}

} // namespace

std::string summary(const FleetSummary& summary)
{
    std::string out;
    appendRow(out, {"Kennung", "Software", "Typ", "Rechner", "Blockiert", "Prüfen", "Versionen", "Architekturprüfung",
                    "Herstellerstatus"});
    for (const SoftwareSummary& item : summary.software) {
        // The values follow the order of the titles above; a missing vendor status still fills its
        // column, with an empty text.
        appendRow(out, {item.identity, item.name, item.kind, std::to_string(item.machines),
                        std::to_string(item.blockedMachines), std::to_string(item.attentionMachines),
                        countsText(item.versions, " | "), countsText(item.statuses, " | "), item.vendorStatus.value_or("")});
    }
    return out;
}

std::string machines(const std::vector<FleetMachine>& machines)
{
    std::string out;
    appendRow(out, {"Rechner", "System", "Architektur", "Kelvara-Version", "Geprüft am", "Einträge", "Mit Warnung",
                    "Berichte"});
    for (const FleetMachine& machine : machines) {
        appendRow(out, {machine.name, machine.system, machine.architecture, machine.kelvaraVersion,
                        Iso8601::format(machine.scannedAt), std::to_string(machine.entries),
                        std::to_string(machine.warnings), std::to_string(machine.reports)});
    }
    return out;
}

} // namespace SummaryCsv
