// One kelvara-cli subcommand: its name, its usage line, and the function that runs it. Main thread.
#pragma once

#include <span>
#include <string_view>

#include "cli/exit_status.h"

struct Command {
    std::string_view name;
    std::string_view usage;   // the synopsis after "kelvara-cli "
    std::string_view summary; // one line for the overview
    ExitStatus (*run)(std::span<const std::string_view> args);
};

// Every subcommand, in the order the overview lists them.
std::span<const Command> commands();
