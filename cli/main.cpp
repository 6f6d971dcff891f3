// kelvara-cli: the headless companion of the Kelvara window. It parses the subcommand and hands the rest over.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/terminal_text.h"

namespace {

// The help fits the narrowest usual terminal, whatever the texts of the commands grow to.
constexpr std::size_t kHelpColumns = 80;

// The words of a help text; a bracketed group stays one word, so an option is never parted from its value.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> result;
    int depth = 0;
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        const bool blank = c == ' ' || c == '\n';
        if (blank && depth == 0) {
            if (start != std::string_view::npos) {
                result.push_back(text.substr(start, i - start));
                start = std::string_view::npos;
            }
            continue;
        }
        if (start == std::string_view::npos) {
            start = i;
        }
        depth += c == '[' ? 1 : c == ']' && depth > 0 ? -1 : 0;
    }
    return result;
}

// `lead` followed by the words of `text`, wrapped at kHelpColumns; continuation lines start at column `indent`.
void printWrapped(std::FILE* out, const std::string& lead, std::string_view text, std::size_t indent)
{
    std::string line = lead;
    std::size_t width = TerminalText::columns(lead);
    bool empty = true;
    for (const std::string_view word : words(text)) {
        const std::size_t wordWidth = TerminalText::columns(word);
        if (!empty && width + 1 + wordWidth > kHelpColumns) {
            std::fprintf(out, "%s\n", line.c_str());
            line.assign(indent, ' ');
            width = indent;
            empty = true;
        }
        if (!empty) {
            line += ' ';
            ++width;
        }
        line += word;
        width += wordWidth;
        empty = false;
    }
    std::fprintf(out, "%s\n", line.c_str());
}

// A line of the usage that opens with the command's name starts a form of its own (`fleet add`, `fleet
// summary` …), wrapped under the word after the action; other lines continue the form above.
void printUsage(std::FILE* out, const Command& command)
{
    const std::string lead = "  kelvara-cli ";
    const std::string next = "\n" + std::string(command.name) + " ";
    const bool forms = command.usage.find(next) != std::string_view::npos;
    std::string_view rest = command.usage;
    while (!rest.empty()) {
        const std::size_t end = rest.find(next);
        const std::string_view form = rest.substr(0, end);
        const std::size_t action = form.find(' ', command.name.size() + 1);
        const std::size_t indent = forms && action != std::string_view::npos ? action + 1 : command.name.size() + 1;
        printWrapped(out, lead, form, lead.size() + indent);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

void printOverview(std::FILE* out)
{
    printWrapped(out, "",
                 "kelvara-cli " KELVARA_VERSION ": finds the software on a Mac that still needs Intel processors", 0);
    std::fprintf(out, "\nUsage:\n");
    for (const Command& command : commands()) {
        printUsage(out, command);
    }
    std::fprintf(out, "  kelvara-cli --help | --version | COMMAND --help\n\nCommands:\n");
    for (const Command& command : commands()) {
        printWrapped(out, "  " + std::string(command.name) + std::string(11 - command.name.size(), ' '),
                     command.summary, 13);
    }
}

void printCommandHelp(std::FILE* out, const Command& command)
{
    std::fprintf(out, "Usage:\n");
    printUsage(out, command);
    std::fprintf(out, "\n");
    printWrapped(out, "", command.summary, 0);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        printOverview(stderr);
        return int(ExitStatus::Usage);
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printOverview(stdout);
        return int(ExitStatus::Ok);
    }
    if (args[0] == "--version") {
        std::printf("kelvara-cli %s\n", KELVARA_VERSION);
        return int(ExitStatus::Ok);
    }
    for (const Command& command : commands()) {
        if (command.name == args[0]) {
            // `COMMAND --help`, and `COMMAND WORD --help` as a command with actions is asked (fleet add --help).
            const bool help = args.back() == "--help" || args.back() == "-h";
            if (help && (args.size() == 2 || (args.size() == 3 && !args[1].starts_with("-")))) {
                printCommandHelp(stdout, command);
                return int(ExitStatus::Ok);
            }
            try {
                return int(command.run(std::span(args).subspan(1)));
            } catch (const std::bad_alloc&) {
                // Even an input within its command's limit can need more memory than the machine grants.
                return int(Output::fail(ExitStatus::Io, "not enough memory for " + std::string(command.name)));
            }
        }
    }
    std::fprintf(stderr, "kelvara-cli: unknown command '%.*s' (see kelvara-cli --help)\n", int(args[0].size()),
                 args[0].data());
    return int(ExitStatus::Usage);
}
