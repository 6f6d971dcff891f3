/*
 * Turns command-line arguments and one page text into a JSON finding. The arguments are parsed
 * first, so a usage error ends the run before any input is read; then the text is loaded under a
 * size limit, and an entry and its source are built from the arguments for the parser. The finding
 * leaves as a single line of JSON, and the delivery's status becomes the command's own.
 */
#include "cli/analyze_command.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/input_text.h"
#include "cli/output.h"
#include "manufacturer/vendor_parser.h"

namespace {

// The text of the largest page the vendor check reads (2 MiB) once it is UTF-8: twice that at most.
constexpr std::size_t kTextLimit = std::size_t{4} << 20;

struct Arguments {
    std::optional<std::string> name;
    std::optional<std::string> version;
    std::vector<std::string> aliases;
    std::optional<std::string> url;
    std::optional<std::string> file;
};

// The error line for stderr, or no value when the arguments are complete.
std::optional<std::string> parse(std::span<const std::string_view> args, Arguments& parsed)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool option = arg == "--name" || arg == "--version" || arg == "--alias" || arg == "--url";
        if (option) {
            if (i + 1 >= args.size()) {
                return std::string(arg) + " needs a value";
            }
            // Takes the next argument whatever it looks like, so "--name --url" sets the name to
            // "--url".
            const std::string value(args[++i]);
            if (arg == "--alias") {
                parsed.aliases.push_back(value);
                continue;
            }
            std::optional<std::string>& field = arg == "--name"      ? parsed.name
                                                : arg == "--version" ? parsed.version
                                                                     : parsed.url;
            // Tests presence, not content: an empty first value still makes a second one an error.
            if (field) {
                return std::string(arg) + " given twice";
            }
            field = value;
        } else if (arg.size() > 1 && arg.starts_with('-')) {
            return "unknown option '" + std::string(arg) + "'";
        } else if (parsed.file) {
            return "more than one input file";
        } else {
            // A lone "-" lands here too, being too short for the option test above.
            parsed.file = std::string(arg);
        }
    }
    // Checked after the loop, so options and file may come in any order.
    if (!parsed.name || !parsed.version) {
        return "--name and --version are required";
    }
    return std::nullopt;
}

ExitStatus run(std::span<const std::string_view> args)
{
    Arguments arguments;
    if (const auto error = parse(args, arguments)) {
        std::fprintf(stderr, "kelvara-cli analyze: %s\n", error->c_str());
        return ExitStatus::Usage;
    }
    const InputText input = readInput(arguments.file.value_or("-"), kTextLimit);
    if (!input.text) {
        std::fprintf(stderr, "kelvara-cli analyze: %s\n", input.error.c_str());
        return ExitStatus::Io;
    }
    AppResult app;
    app.name = *arguments.name;
    app.version = *arguments.version;
    // The entry's own name is the first alias; those from --alias follow in the order given.
    VendorSource source{arguments.url.value_or(""), {app.name}, false};
    source.aliases.insert(source.aliases.end(), arguments.aliases.begin(), arguments.aliases.end());

    const VendorFinding finding = VendorParser::analyze(*input.text, app, source);
    // Names and versions from the command line may hold ill-formed UTF-8; they are printed with U+FFFD.
    return Output::deliver(toJson(finding).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                           std::nullopt);
}

} // namespace

// External linkage comes from the extern declaration in the header; without that include, this
// constexpr object would be local to this file.
constexpr Command kAnalyzeCommand = {"analyze",
                                     "analyze --name NAME --version VERSION [--alias ALIAS ...] [--url URL] [FILE|-]",
                                     "print the finding the statement analysis makes for one entry on a page text\n"
                                     "             (at most 4 MiB)",
                                     run};
