#include "cli/command.h"

#include <vector>

namespace {

const std::vector<Command> kCommands = {};

} // namespace

std::span<const Command> commands()
{
    return kCommands;
}
