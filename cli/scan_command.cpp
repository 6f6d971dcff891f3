#include "cli/scan_command.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/interrupt.h"
#include "cli/output.h"
#include "cli/progress_line.h"
#include "cli/report_formats.h"
#include "cli/vendor_check.h"
#include "core/path_text.h"
#include "inventory/csv_export.h"
#include "inventory/scan_locations.h"

namespace {

struct ScanOptions {
    bool wholeMac = false;
    bool defaultRoots = true;
    std::string home;
    std::optional<ReportFormat> format;
    std::optional<std::string> output;
    std::optional<bool> progress;
    bool checkVendors = false;
    std::vector<std::string> folders;
};

std::string absolute(std::string_view path)
{
    if (path.starts_with('/')) {
        return PathText::standardized(path);
    }
    std::error_code ignored;
    return PathText::standardized((std::filesystem::current_path(ignored) / path).string());
}

// Fills `options`; returns an error line for bad arguments.
std::optional<std::string> parse(std::span<const std::string_view> args, ScanOptions& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--whole-mac") {
            options.wholeMac = true;
        } else if (arg == "--no-default-roots") {
            options.defaultRoots = false;
        } else if (arg == "--check-vendors") {
            options.checkVendors = true;
        } else if (arg == "--progress" || arg == "--no-progress") {
            options.progress = arg == "--progress";
        } else if (arg == "--home" || arg == "--format" || arg == "--output") {
            const auto given = value();
            if (!given || given->empty()) {
                return std::string(arg) + " needs a value";
            }
            if (arg == "--home") {
                options.home = absolute(*given);
            } else if (arg == "--output") {
                options.output = absolute(*given);
            } else if (*given == "table" || *given == "json" || *given == "csv") {
                options.format = *given == "table"  ? ReportFormat::table
                                 : *given == "json" ? ReportFormat::json
                                                    : ReportFormat::csv;
            } else {
                return "unknown format '" + std::string(*given) + "' (table, json or csv)";
            }
        } else if (arg == "--") {
            for (++i; i < args.size(); ++i) {
                options.folders.push_back(absolute(args[i]));
            }
        } else if (arg.starts_with("-") && arg != "-") {
            return "unknown option '" + std::string(arg) + "' (see kelvara-cli --help)";
        } else {
            options.folders.push_back(absolute(arg));
        }
    }
    if (!options.defaultRoots && options.folders.empty()) {
        return "--no-default-roots needs at least one FOLDER";
    }
    return std::nullopt;
}

ExitStatus runScan(std::span<const std::string_view> args)
{
    ScanOptions options;
    if (const auto error = parse(args, options)) {
        return Output::fail(ExitStatus::Usage, *error);
    }
    if (options.home.empty()) {
        options.home = ScanLocations::currentHome();
    }
    const std::vector<std::string> roots =
        options.defaultRoots ? ScanLocations::roots(options.wholeMac, options.home, options.folders) : options.folders;
    const ScanPolicy& policy = options.wholeMac ? ScanPolicy::wholeMac : ScanPolicy::standard;
    const ReportFormat format =
        options.format.value_or(::isatty(STDOUT_FILENO) && !options.output ? ReportFormat::table : ReportFormat::json);

    ScanControl control;
    std::stop_source vendorStop;
    // Watched until the report is out: a first Ctrl-C at any moment, also while the report is written, still
    // gives the whole report and status 130; only a second one ends at once.
    const InterruptWatch interrupt([&] {
        control.cancel();
        vendorStop.request_stop();
    });
    ScanReport report;
    std::optional<VendorCheckOutcome> vendorCheck;
    {
        ProgressLine progress(options.progress.value_or(::isatty(STDERR_FILENO) != 0));
        report = Scanner::scan(roots, policy, control, progress.observer());
        // The window has nothing to check before a scan finished with entries; neither has the command.
        if (options.checkVendors && !report.cancelled && !report.apps.empty()) {
            vendorCheck = checkVendors(report.apps, progress, vendorStop.get_token());
        }
    }
    if (format != ReportFormat::json) {
        for (const auto& notice : report.warnings) {
            std::fprintf(stderr, "%s\n", notice.c_str());
        }
    }
    if (vendorCheck) {
        std::fprintf(stderr, "%s\n", vendorCheck->finalText.c_str());
    }
    OutputStream out(options.output);
    switch (format) {
    case ReportFormat::json: ReportFormats::writeJson(report, vendorCheck ? &*vendorCheck : nullptr, out); break;
    case ReportFormat::table: ReportFormats::writeTable(report, out); break;
    case ReportFormat::csv: CsvExport::write(report.apps, [&out](std::string_view part) { out.write(part); }); break;
    }
    const ExitStatus delivered = out.finish();
    if (delivered != ExitStatus::Ok) {
        return delivered;
    }
    return interrupt.interrupted() ? ExitStatus::Interrupted : ExitStatus::Ok;
}

} // namespace

const Command kScanCommand{
    "scan",
    "scan [--whole-mac] [--home DIR] [--no-default-roots] [--format table|json|csv]\n"
    "                   [--output FILE] [--check-vendors] [--progress|--no-progress] [FOLDER ...]",
    "scan the software locations (and the FOLDERs) and print the inventory; the format defaults to table on a\n"
    "             terminal and json otherwise; --check-vendors then checks every entry's vendor page with the\n"
    "             stored source assignments; Ctrl-C stops the scan or the check and still prints what was found\n"
    "             (status 130)",
    runScan,
};
