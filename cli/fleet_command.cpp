/*
 * Parses the arguments of one action, opens the report store and runs the action on it. run() goes
 * from parse() through the choice of target to FleetStore::open, and a failure at any of these
 * steps ends the command with a message. add() feeds the store from files or standard input and
 * counts what became of the reports; summary and machines fetch data from the store, turn it into
 * text in the chosen form and deliver it. Bad arguments or a bad target give status Usage, store
 * and report failures give Io.
 */
#include "cli/fleet_command.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/fleet_tables.h"
#include "cli/input_text.h"
#include "cli/output.h"
#include "core/path_text.h"
#include "fleet/fleet_store.h"
#include "fleet/summary_csv.h"
#include "fleet/summary_html.h"
#include "fleet/summary_json.h"

namespace {

// As for `report`: a report of a million entries still fits.
constexpr std::size_t kReportLimit = std::size_t{1} << 30;

constexpr std::string_view kDefaultStore = "kelvara-fleet.sqlite";

enum class Form { table, json, csv, html };

// The views point into the argument list, which has to outlive the options. An empty optional
// means the option was not given; the defaults for target, form and machine name are worked out
// later, in targetText(), formOf() and add().
struct FleetOptions {
    std::string_view action;
    std::optional<std::string_view> db;
    std::optional<std::string> machineName;
    std::optional<Form> format;
    std::optional<std::string> output; // absolute
    std::optional<std::size_t> top;
    std::vector<std::string_view> operands;
};

// The options each action takes; every other one is refused.
bool takes(std::string_view action, std::string_view option)
{
    if (option == "--db") {
        return true;
    }
    if (option == "--machine-name") {
        return action == "add";
    }
    // This lets "--format html" through for machines as well; parse() refuses it when it looks at
    // the value.
    if (option == "--format" || option == "--output") {
        return action == "summary" || action == "machines";
    }
    return option == "--top" && action == "summary";
}

// Returns the message for the first problem found, or nullopt once options is filled. An option
// given twice keeps its last value. Options and operands may be mixed: "add a.json --db x b.json"
// yields the operands a.json and b.json.
std::optional<std::string> parse(std::span<const std::string_view> args, FleetOptions& options)
{
    if (args.empty()) {
        return "fleet needs an action: add, summary, machines or remove";
    }
    options.action = args[0];
    if (options.action != "add" && options.action != "summary" && options.action != "machines" &&
        options.action != "remove") {
        return "unknown fleet action '" + std::string(options.action) + "' (add, summary, machines or remove)";
    }
    bool operandsOnly = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" is an operand, the name for standard input. After "--" everything is one, so
        // a file called "-old.json" can be given as "-- -old.json".
        if (operandsOnly || arg == "-" || !arg.starts_with("-")) {
            options.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            operandsOnly = true;
            continue;
        }
        // Tested before the value is looked for, so an option foreign to the action is reported as
        // unknown and not as lacking a value.
        if (!takes(options.action, arg)) {
            return "unknown option '" + std::string(arg) + "' for fleet " + std::string(options.action) +
                   " (see kelvara-cli fleet --help)";
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            return std::string(arg) + " needs a value";
        }
        // The next argument is the value even if it starts with a dash. Stepping past it keeps the
        // loop from reading it again as an option or operand.
        const std::string_view value = args[++i];
        if (arg == "--db") {
            options.db = value;
        } else if (arg == "--machine-name") {
            options.machineName = std::string(value);
        } else if (arg == "--output") {
            options.output = PathText::absolute(value);
        } else if (arg == "--top") {
            char* end = nullptr;
            const std::string text(value);
            const unsigned long long top = std::strtoull(text.c_str(), &end, 10);
            // strtoull alone would accept leading blanks and signs and turn "-1" into a huge
            // number, so digits are the only characters let through: "12" passes, "+5" and "1e3"
            // are refused.
            if (text.find_first_not_of("0123456789") != std::string::npos || *end != '\0') {
                return "--top needs a whole number, not '" + text + "'";
            }
            // Only --format is left for the branches below. An option added to takes() needs a
            // branch of its own above them, or its value would be read as a format.
            options.top = std::size_t(top);
        } else if (value == "table" || value == "json" || value == "csv" ||
                   (value == "html" && options.action == "summary")) {
            options.format = value == "table" ? Form::table
                             : value == "json" ? Form::json
                             : value == "csv"  ? Form::csv
                                               : Form::html;
        } else {
            return "unknown format '" + std::string(value) + "' (" +
                   (options.action == "summary" ? "table, json, csv or html" : "table, json or csv") + ")";
        }
    }
    if (options.action == "remove" && options.operands.size() != 1) {
        return "fleet remove needs exactly one MACHINE";
    }
    if ((options.action == "summary" || options.action == "machines") && !options.operands.empty()) {
        return "fleet " + std::string(options.action) + " takes no operand '" + std::string(options.operands[0]) + "'";
    }
    return std::nullopt;
}

// --db, else $KELVARA_FLEET_DB, else the file in the current folder.
std::string_view targetText(const FleetOptions& options)
{
    if (options.db) {
        return *options.db;
    }
    const char* environment = std::getenv("KELVARA_FLEET_DB");
    // An empty variable counts as unset. The view points into the environment itself, so it holds
    // only until the variable is changed.
    return environment != nullptr && *environment != '\0' ? std::string_view(environment) : kDefaultStore;
}

// When a report that does not say was made: its file's last change, or now for standard input.
std::chrono::system_clock::time_point writtenAt(std::string_view file)
{
    struct stat status {};
    // Both results are whole seconds. A file that cannot be examined gets the present time too;
    // failing to open it is recorded separately by its InputStream.
    if (file != "-" && ::stat(std::string(file).c_str(), &status) == 0) {
        return std::chrono::system_clock::time_point(std::chrono::seconds(status.st_mtim.tv_sec));
    }
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// The store pulls its inputs through one function and reports outcomes through another. A
// malformed report is named and counted but still turns the final status into Io: three new files
// of which one is malformed print "2 reports added, 1 skipped". A store failure prints its message
// in place of that line.
ExitStatus add(FleetStore& store, const FleetOptions& options)
{
    std::vector<std::string_view> files = options.operands;
    if (files.empty()) {
        files.push_back("-");
    }
    std::size_t added = 0;
    std::size_t known = 0;
    std::size_t skipped = 0;
    std::optional<std::string> failure;
    std::size_t given = 0;
    // Opens a file only when its turn comes, so a long list does not hold all its files open from
    // the start; nullopt marks the end. The fallback machine name is --machine-name for every file
    // if given, else it is taken from the file name, and it is empty for "-".
    const auto next = [&]() -> std::optional<ReportInput> {
        if (given == files.size()) {
            return std::nullopt;
        }
        const std::string_view file = files[given++];
        auto input = std::make_unique<InputStream>(file, kReportLimit);
        // Moving the unique_ptr into bytes leaves the stream object where it is, so this reference
        // stays valid. The error function uses it too and may be called only while bytes still
        // owns the stream.
        const InputStream& opened = *input;
        return ReportInput{
            .bytes = std::move(input),
            .name = opened.name(),
            .fallbacks = {.machine = options.machineName ? *options.machineName
                                     : file == "-"       ? std::string()
                                                         : std::string(PathText::lastComponentWithoutExtension(file)),
                          .scannedAt = writtenAt(file)},
            .error = [&opened] { return opened.error(); },
        };
    };
    store.add(next, [&](const AddOutcome& outcome) {
        switch (outcome.result) {
        case AddOutcome::Result::added: ++added; break;
        case AddOutcome::Result::alreadyStored: ++known; break;
        case AddOutcome::Result::malformed:
            Output::notice("kelvara-cli: " + outcome.message + " (skipped)");
            ++skipped;
            break;
        // The only outcome that answers false; a malformed report answers true, so that the files
        // after it still get their turn.
        case AddOutcome::Result::storeFailed: failure = outcome.message; return false;
        }
        return true;
    });
    if (failure) {
        return Output::fail(ExitStatus::Io, *failure);
    }
    // Comes after the last report and before the closing line, so that no success is announced
    // when settling reports a problem.
    if (std::string problem = store.settle(); !problem.empty()) {
        return Output::fail(ExitStatus::Io, problem);
    }
    const std::string closing = std::to_string(added) + (added == 1 ? " report" : " reports") + " added" +
                                (known > 0 ? ", " + std::to_string(known) + " already in the store" : "") +
                                (skipped > 0 ? ", " + std::to_string(skipped) + " skipped" : "") + "\n";
    if (const ExitStatus delivered = Output::deliver(closing, std::nullopt); delivered != ExitStatus::Ok) {
        return delivered;
    }
    return skipped > 0 ? ExitStatus::Io : ExitStatus::Ok;
}

// Without --format, a person at a terminal gets the table, while a pipe, a redirection or --output
// gets JSON: "fleet summary | cat" prints JSON.
Form formOf(const FleetOptions& options)
{
    return options.format.value_or(::isatty(STDOUT_FILENO) && !options.output ? Form::table : Form::json);
}

ExitStatus run(std::span<const std::string_view> args)
{
    FleetOptions options;
    if (const auto error = parse(args, options)) {
        return Output::fail(ExitStatus::Usage, *error);
    }
    auto target = FleetTarget::parse(targetText(options));
    if (const auto* error = std::get_if<std::string>(&target)) {
        return Output::fail(ExitStatus::Usage, *error);
    }
    // Only add may create the store. The other actions ask for an existing one, so a mistyped --db
    // is not answered with a new, empty store.
    auto opened = FleetStore::open(std::get<FleetTarget>(target), options.action == "add"
                                                                      ? FleetStore::Opening::createIfMissing
                                                                      : FleetStore::Opening::existing);
    if (const auto* error = std::get_if<std::string>(&opened)) {
        return Output::fail(ExitStatus::Io, *error);
    }
    // The variant in opened keeps ownership; the reference is good until run() returns.
    FleetStore& store = *std::get<std::unique_ptr<FleetStore>>(opened);
    if (options.action == "add") {
        return add(store, options);
    }
    if (options.action == "remove") {
        const auto removed = store.remove(std::string(options.operands[0]));
        if (const auto* error = std::get_if<std::string>(&removed)) {
            return Output::fail(ExitStatus::Io, *error);
        }
        // No removed reports means the name matched no machine, which counts as a failure so that
        // a script notices a misspelt name.
        if (std::get<std::size_t>(removed) == 0) {
            return Output::fail(ExitStatus::Io, "no machine '" + std::string(options.operands[0]) + "' in the store");
        }
        return Output::deliver("removed " + std::string(options.operands[0]) + " with " +
                                   std::to_string(std::get<std::size_t>(removed)) + " reports\n",
                               std::nullopt);
    }
    const Form form = formOf(options);
    std::string text;
    if (options.action == "summary") {
        const auto summary = store.summary(options.top);
        if (const auto* error = std::get_if<std::string>(&summary)) {
            return Output::fail(ExitStatus::Io, *error);
        }
        const FleetSummary& found = std::get<FleetSummary>(summary);
        text = form == Form::table  ? FleetTables::summary(found)
               : form == Form::json ? SummaryJson::summary(found)
               : form == Form::csv  ? SummaryCsv::summary(found)
                                    : SummaryHtml::page(found);
    } else {
        const auto machines = store.machines();
        if (const auto* error = std::get_if<std::string>(&machines)) {
            return Output::fail(ExitStatus::Io, *error);
        }
        const auto& found = std::get<std::vector<FleetMachine>>(machines);
        // The last branch stands for CSV alone, because parse() refuses html for machines.
        text = form == Form::table  ? FleetTables::machines(found)
               : form == Form::json ? SummaryJson::machines(found)
                                    : SummaryCsv::machines(found);
    }
    return Output::deliver(text, options.output);
}

} // namespace

// The help breaks the usage before each line that opens with "fleet ", so every form has to start
// that way. Line breaks and runs of blanks in the summary are not kept; its words are wrapped
// anew.
const Command kFleetCommand = {
    "fleet",
    "fleet add [--db TARGET] [--machine-name NAME] [REPORT ... | -]\n"
    "fleet summary [--db TARGET] [--format table|json|csv|html] [--output FILE] [--top N]\n"
    "fleet machines [--db TARGET] [--format table|json|csv] [--output FILE]\n"
    "fleet remove [--db TARGET] MACHINE",
    "many machines' scan --format json reports in one store, and which software blocks how many machines;\n"
    "             TARGET is a SQLite file or a postgresql:// address (default $KELVARA_FLEET_DB, else\n"
    "             kelvara-fleet.sqlite here); a machine counts with its newest report; a malformed report is\n"
    "             named and skipped (status 1)",
    run,
};
