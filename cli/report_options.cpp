/*
 * Parses the options shared by `scan` and `report`, and carries them out once the records are
 * there. Both commands offer an argument to take() before looking at it themselves, and take()
 * fills the struct. deliverReport then filters the entries, sends notices to stderr, writes the
 * report and picks the exit status, which comes last because it depends on the finished output and
 * the filtered entries.
 */
#include "cli/report_options.h"

#include <unistd.h>

#include "cli/terminal_width.h"
#include "core/path_text.h"
#include "inventory/csv_export.h"

namespace {

constexpr std::pair<std::string_view, ResultPage> kPages[] = {{"all", ResultPage::all},
                                                              {"apps", ResultPage::applications},
                                                              {"extensions", ResultPage::extensions},
                                                              {"warnings", ResultPage::warnings}};

} // namespace

std::optional<std::string> ReportOptions::take(std::span<const std::string_view> args, std::size_t& i)
{
    const std::string_view arg = args[i];
    if (arg == "--attention-only") {
        filter.attentionOnly = true;
        return std::string();
    }
    // Names are settled before any value is read, so the last two branches below can only mean
    // --fail-on.
    if (arg != "--format" && arg != "--output" && arg != "--page" && arg != "--search" && arg != "--fail-on") {
        return std::nullopt;
    }
    // Only --search may have an empty value. A value is otherwise taken whatever it looks like,
    // even with a leading dash.
    if (i + 1 >= args.size() || (arg != "--search" && args[i + 1].empty())) {
        return std::string(arg) + " needs a value";
    }
    const std::string_view value = args[++i];
    if (arg == "--output") {
        output = PathText::absolute(value);
    } else if (arg == "--search") {
        filter.search = std::string(value);
    } else if (arg == "--format") {
        if (value != "table" && value != "json" && value != "csv") {
            return "unknown format '" + std::string(value) + "' (table, json or csv)";
        }
        format = value == "table" ? ReportFormat::table : value == "json" ? ReportFormat::json : ReportFormat::csv;
    } else if (arg == "--page") {
        const auto* page =
            std::find_if(std::begin(kPages), std::end(kPages), [&](const auto& entry) { return entry.first == value; });
        if (page == std::end(kPages)) {
            return "unknown page '" + std::string(value) + "' (all, apps, extensions or warnings)";
        }
        // As a click on the page does, with the search given separately kept whatever the order.
        const std::string search = filter.search;
        selectPage(filter, page->second);
        filter.search = search;
    } else if (value == "warning" || value == "attention") {
        failOn = value == "warning" ? FailOn::warning : FailOn::attention;
    } else {
        return "unknown --fail-on value '" + std::string(value) + "' (warning or attention)";
    }
    return std::string();
}

ExitStatus deliverReport(ScanReport report, const ReportOrigin* origin, const VendorCheckOutcome* vendorCheck,
                         const ReportOptions& options, InterruptWatch* interrupt)
{
    // An explicit --format wins. Without it, --output selects json even when stdout is a terminal.
    const ReportFormat format =
        options.format.value_or(::isatty(STDOUT_FILENO) && !options.output ? ReportFormat::table : ReportFormat::json);
    if (options.filter != ResultFilter{}) {
        const std::vector<std::size_t> rows = filteredRows(report.apps, options.filter);
        std::vector<AppResult> listed;
        listed.reserve(rows.size());
        for (const std::size_t row : rows) {
            // Moves instead of copying, which needs each row to be named at most once; the old
            // vector is replaced right after the loop.
            listed.push_back(std::move(report.apps[row]));
        }
        report.apps = std::move(listed);
    }
    // The JSON form carries these texts itself under "warnings".
    if (format != ReportFormat::json) {
        for (const auto& notice : report.warnings) {
            Output::notice(notice);
        }
    }
    // Goes to stderr for every format, as writeJson leaves the closing text out.
    if (vendorCheck != nullptr && !vendorCheck->finalText.empty()) {
        Output::notice(vendorCheck->finalText);
    }
    OutputStream out(options.output);
    switch (format) {
    case ReportFormat::json: ReportFormats::writeJson(report, origin, vendorCheck, out); break;
    case ReportFormat::table:
        // A file has no width to fit, so its columns keep their measured widths even when stdout
        // is a terminal.
        ReportFormats::writeTable(report, options.output ? std::nullopt : TerminalWidth::of(STDOUT_FILENO), out);
        break;
    case ReportFormat::csv: CsvExport::write(report.apps, [&out](std::string_view part) { out.write(part); }); break;
    }
    // Output may still be buffered, so success is known only after finish(), and a failure there
    // outranks the statuses below.
    if (const ExitStatus delivered = out.finish(); delivered != ExitStatus::Ok) {
        return delivered;
    }
    if (interrupt != nullptr && interrupt->finish()) {
        return ExitStatus::Interrupted;
    }
    if (options.failOn) {
        // Looks at the filtered list: with --page extensions, a warning on an entry outside that
        // page does not count.
        const bool found = std::any_of(report.apps.begin(), report.apps.end(), [&](const AppResult& app) {
            return *options.failOn == FailOn::warning ? app.hasWarning() : app.needsAttention();
        });
        if (found) {
            return ExitStatus::Findings;
        }
    }
    return ExitStatus::Ok;
}
