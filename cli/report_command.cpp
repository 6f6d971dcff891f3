/*
 * Reads a saved JSON report and prints it again with the format, filter and exit options it shares
 * with the scan command. run() sorts the arguments, reads the report through a capped stream, then
 * passes the records to deliverReport. A failure before that returns at once with its own line and
 * status, so no part of the report has been written by then.
 */
#include "cli/report_command.h"

#include <cstdio>
#include <istream>
#include <string>

#include "cli/input_text.h"
#include "cli/output.h"
#include "cli/report_options.h"
#include "inventory/report_reader.h"

namespace {

// A scan of a whole Mac writes well under a kilobyte per entry; a million entries still fit.
constexpr std::size_t kReportLimit = std::size_t{1} << 30;

ExitStatus run(std::span<const std::string_view> args)
{
    ReportOptions options;
    std::optional<std::string_view> file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Asked first, because take() also steps `i` past a value, which must not be looked at as
        // a file name.
        if (auto taken = options.take(args, i)) {
            if (!taken->empty()) {
                return Output::fail(ExitStatus::Usage, *taken);
            }
            continue;
        }
        const std::string_view arg = args[i];
        if (arg.size() > 1 && arg.starts_with('-')) {
            return Output::fail(ExitStatus::Usage,
                                "unknown option '" + std::string(arg) + "' (see kelvara-cli --help)");
        }
        // Tests whether a file was given, not whether its name is empty, so even an empty argument
        // counts as the one file.
        if (file) {
            return Output::fail(ExitStatus::Usage, "more than one report file");
        }
        file = arg;
    }
    InputStream input(file.value_or(""), kReportLimit);
    std::istream in(&input);
    auto read = ReportReader::read(in);
    // A failed or capped read also cuts the text short: its own message says more.
    if (!input.error().empty()) {
        return Output::fail(ExitStatus::Io, input.error());
    }
    if (const auto* error = std::get_if<std::string>(&read)) {
        return Output::fail(ExitStatus::Io, input.name() + ": " + *error);
    }
    auto& [origin, report, vendorCheck] = std::get<ReadReport>(read);
    // Only the records are moved out; the two pointers lead into `read`, which lives until the
    // call returns. With a null interrupt the status cannot be Interrupted.
    return deliverReport(std::move(report), origin ? &*origin : nullptr, vendorCheck ? &*vendorCheck : nullptr,
                         options, nullptr);
}

} // namespace

// The extern declaration in the included header gives this constant external linkage; a const at
// namespace scope would otherwise be visible in this file only.
const Command kReportCommand = {
    "report",
    "report [FILE|-] [--format table|json|csv] [--output FILE] [--page all|apps|extensions|warnings]\n"
    "                   [--attention-only] [--search TEXT] [--fail-on warning|attention]",
    "print a report that scan --format json wrote again, in any format and with the same filters; scan --format\n"
    "             json | report --format X gives what scan --format X gives\n"
    "             (at most 1 GiB)",
    run,
};
