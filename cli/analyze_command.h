// kelvara-cli analyze: the finding the statement analysis makes for one entry on a page text. Main thread.
#pragma once

#include "cli/command.h"

extern const Command kAnalyzeCommand;
