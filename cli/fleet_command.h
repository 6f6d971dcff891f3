// kelvara-cli fleet: many machines' reports in one store, and the roll-up over them — which software blocks
// how many machines — as a table, JSON, CSV or an HTML page. Main thread.
#pragma once

#include "cli/command.h"

extern const Command kFleetCommand;
