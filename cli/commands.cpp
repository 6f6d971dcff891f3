#include "cli/command.h"

#include <vector>

namespace {

const std::vector<Command> kCommands = {kScanCommand};

} // namespace

std::span<const Command> commands()
{
    return kCommands;
}
