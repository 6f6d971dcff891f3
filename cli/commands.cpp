/*
 * Collects the subcommands' descriptors into one table and lends it out as a read-only view.
 */
#include "cli/command.h"

#include <vector>

#include "cli/analyze_command.h"
#include "cli/fetch_command.h"
#include "cli/fleet_command.h"
#include "cli/page_text_command.h"
#include "cli/report_command.h"
#include "cli/scan_command.h"
#include "cli/sources_command.h"

namespace {

// Lives until the program exits, so spans from commands() stay valid throughout main.
const std::vector<Command> kCommands = {kScanCommand,     kReportCommand,  kSourcesCommand,
                                        kPageTextCommand, kAnalyzeCommand, kFetchCommand,
                                        kFleetCommand};

} // namespace

std::span<const Command> commands()
{
    return kCommands;
}
