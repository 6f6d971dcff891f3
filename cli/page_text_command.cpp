/*
 * Turns one HTML page into plain text on stdout: run() takes at most one input name, reads it
 * under a size cap and hands the converted text to Output::deliver. Bad arguments end with Usage
 * before anything is read, and a failed read ends with Io before any text is written.
 */
#include "cli/page_text_command.h"

#include <cstdio>
#include <string>

#include "cli/input_text.h"
#include "cli/output.h"
#include "manufacturer/vendor_parser.h"

namespace {

// The vendor check reads no more of a page than this.
constexpr std::size_t kPageLimit = std::size_t{2} << 20;

ExitStatus run(std::span<const std::string_view> args)
{
    std::string_view file;
    for (std::string_view arg : args) {
        // A lone '-' has size 1, so it passes on as an input name and not as an option.
        if (arg.size() > 1 && arg.starts_with('-')) {
            std::fprintf(stderr, "kelvara-cli page-text: unknown option '%.*s'\n", int(arg.size()), arg.data());
            return ExitStatus::Usage;
        }
        if (!file.empty()) {
            std::fprintf(stderr, "kelvara-cli page-text: more than one input file\n");
            return ExitStatus::Usage;
        }
        file = arg;
    }
    const InputText input = readInput(file, kPageLimit);
    if (!input.text) {
        std::fprintf(stderr, "kelvara-cli page-text: %s\n", input.error.c_str());
        return ExitStatus::Io;
    }
    return Output::deliver(VendorParser::plainText(*input.text), std::nullopt);
}

} // namespace

constexpr Command kPageTextCommand = {"page-text", "page-text [FILE|-]",
                                      "print the plain text the vendor check reads from an HTML page\n"
                                      "             (at most 2 MiB, as much as the check reads of a page)",
                                      run};
