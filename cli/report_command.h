// kelvara-cli report: a report that `scan --format json` wrote, printed again in any format and with the
// window's filters. Main thread.
#pragma once

#include "cli/command.h"

extern const Command kReportCommand;
