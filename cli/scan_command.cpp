/*
 * Scans the software locations and delivers the inventory, with an optional vendor check in
 * between. parse() fills ScanOptions; runScan() then works out the roots, the policy and the
 * origin, scans under a progress line, and hands the results to deliverReport. One InterruptWatch
 * spans the whole run and is linked to both the scan's control and the vendor check's stop source,
 * so a Ctrl-C reaches whichever is at work.
 */
#include "cli/scan_command.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/interrupt.h"
#include "cli/output.h"
#include "cli/progress_line.h"
#include "cli/report_options.h"
#include "cli/unreadable_store_notice.h"
#include "cli/vendor_check.h"
#include "core/path_text.h"
#include "inventory/machine_facts.h"
#include "inventory/scan_locations.h"

namespace {

// An empty home or volume means the option was not given, and parse() refuses empty values for
// both. An unset `progress` leaves the choice to whether stderr is a terminal.
struct ScanOptions {
    bool wholeMac = false;
    bool defaultRoots = true;
    std::string home;
    std::string volume;
    std::optional<std::string> machineName;
    ReportOptions report;
    std::optional<bool> progress;
    bool checkVendors = false;
    std::vector<std::string> folders;
};

// Fills `options`; returns an error line for bad arguments.
std::optional<std::string> parse(std::span<const std::string_view> args, ScanOptions& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Moves the shared index on, so the loop does not see the value again as an argument. To
        // be called only in a branch whose option takes a value.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            return args[++i];
        };
        if (auto taken = options.report.take(args, i)) {
            if (!taken->empty()) {
                return taken;
            }
        } else if (arg == "--whole-mac") {
            options.wholeMac = true;
        } else if (arg == "--no-default-roots") {
            options.defaultRoots = false;
        } else if (arg == "--check-vendors") {
            options.checkVendors = true;
        } else if (arg == "--progress" || arg == "--no-progress") {
            options.progress = arg == "--progress";
        } else if (arg == "--machine-name") {
            const auto given = value();
            if (!given || given->empty()) {
                return std::string(arg) + " needs a value";
            }
            options.machineName = std::string(*given);
        } else if (arg == "--home" || arg == "--volume") {
            const auto given = value();
            if (!given || given->empty()) {
                return std::string(arg) + " needs a value";
            }
            (arg == "--home" ? options.home : options.volume) = PathText::absolute(*given);
        } else if (arg == "--") {
            // Everything after "--" is a folder, so names with a leading dash can be given. This
            // uses up the arguments: `i` ends at args.size() and the outer loop stops too.
            for (++i; i < args.size(); ++i) {
                options.folders.push_back(PathText::absolute(args[i]));
            }
        } else if (arg.starts_with("-") && arg != "-") {
            return "unknown option '" + std::string(arg) + "' (see kelvara-cli --help)";
        } else {
            options.folders.push_back(PathText::absolute(arg));
        }
    }
    // Checked after the loop, so the order of the options does not matter.
    if (!options.home.empty() && !options.volume.empty()) {
        return "--home and --volume exclude each other: a volume's homes are its Users folders";
    }
    if (!options.defaultRoots && options.folders.empty()) {
        return "--no-default-roots needs at least one FOLDER";
    }
    return std::nullopt;
}

ExitStatus runScan(std::span<const std::string_view> args)
{
    // Declared before the watch, whose callback refers to both: locals are destroyed in reverse
    // order, so the watch goes while they still exist.
    ScanControl control;
    std::stop_source vendorStop;
    // Watched from the first moment until the report is out: a first Ctrl-C at any moment — while the roots
    // are set up, during the scan, also while the report is written — still gives the report and status 130;
    // only a second one ends at once.
    InterruptWatch interrupt([&] {
        control.cancel();
        vendorStop.request_stop();
    });
    ScanOptions options;
    if (const auto error = parse(args, options)) {
        return Output::fail(ExitStatus::Usage, *error);
    }
    // With a volume the home stays empty, since the roots then come from volumeRoots, which takes
    // no home.
    if (options.home.empty() && options.volume.empty()) {
        options.home = ScanLocations::currentHome();
    }
    // --no-default-roots uses the given folders alone, and parse() has made sure there is at least
    // one.
    const std::vector<std::string> roots =
        !options.defaultRoots    ? options.folders
        : options.volume.empty() ? ScanLocations::roots(options.wholeMac, options.home, options.folders)
                                 : ScanLocations::volumeRoots(options.volume, options.wholeMac, options.folders);
    ScanPolicy policy = options.wholeMac ? ScanPolicy::wholeMac : ScanPolicy::standard;
    policy.volume = options.volume;

    // The time is taken before the scan starts and cut to whole seconds.
    ReportOrigin origin{
        .kelvaraVersion = KELVARA_VERSION,
        .scannedAt = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()),
        .machine = options.volume.empty() ? MachineFacts::running() : MachineFacts::volume(options.volume),
    };
    // Replaces only the name; system and architecture stay as found.
    if (options.machineName) {
        origin.machine.name = *options.machineName;
    }
    ScanReport report;
    std::optional<CommandVendorCheck> vendorCheck;
    {
        // The enclosing block ends the progress line before any notice or the report is written:
        // its destructor joins the printer thread and clears the line, so the outputs do not mix
        // on a terminal.
        ProgressLine progress(options.progress.value_or(::isatty(STDERR_FILENO) != 0), &interrupt);
        report = Scanner::scan(roots, policy, control, progress.observer());
        // The window has nothing to check before a scan finished with entries; neither has the command.
        if (options.checkVendors && !report.cancelled && !report.apps.empty()) {
            // A stop requested before this call is not lost, as the token keeps it. The check
            // shows its state on the same progress line, which is why it runs inside this block.
            vendorCheck = checkVendors(report.apps, progress, vendorStop.get_token());
        }
    }
    // Said once the progress line has gone, which owns the terminal's last line while the check runs.
    if (vendorCheck && !vendorCheck->sourcesReadable) {
        Output::notice(kUnreadableStoreNotice);
    }
    // The origin and the outcome are passed by address and stay owned here; a null outcome leaves
    // "vendorCheck" out of the JSON.
    return deliverReport(std::move(report), &origin, vendorCheck ? &vendorCheck->outcome : nullptr, options.report,
                         &interrupt);
}

} // namespace

const Command kScanCommand{
    "scan",
    "scan [--whole-mac] [--home DIR | --volume DIR] [--no-default-roots] [--check-vendors] [--progress|--no-progress]\n"
    "                   [--machine-name NAME]\n"
    "                   [--format table|json|csv] [--output FILE] [--page all|apps|extensions|warnings]\n"
    "                   [--attention-only] [--search TEXT] [--fail-on warning|attention] [FOLDER ...]",
    "scan the software locations (and the FOLDERs) and print the inventory; the format defaults to table on a\n"
    "             terminal and json otherwise; --check-vendors then checks every entry's vendor page with the\n"
    "             stored source assignments; Ctrl-C stops the scan or the check and still prints what was found\n"
    "             (status 130); the json form names the machine (the computer's name, or --machine-name) and the\n"
    "             time of the scan",
    runScan,
};
