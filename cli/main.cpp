// kelvara-cli: the headless companion of the Kelvara window. It parses the subcommand and hands the rest over.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/output.h"

namespace {

void printOverview(std::FILE* out)
{
    std::fprintf(out, "kelvara-cli %s: finds the software on a Mac that still needs Intel processors\n\n",
                 KELVARA_VERSION);
    std::fprintf(out, "Usage:\n");
    for (const Command& command : commands()) {
        std::fprintf(out, "  kelvara-cli %.*s\n", int(command.usage.size()), command.usage.data());
    }
    std::fprintf(out, "  kelvara-cli --help | --version\n\nCommands:\n");
    for (const Command& command : commands()) {
        std::fprintf(out, "  %-10.*s %.*s\n", int(command.name.size()), command.name.data(),
                     int(command.summary.size()), command.summary.data());
    }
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
