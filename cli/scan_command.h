// kelvara-cli scan: the window's scan, headless, with the report on stdout or in a file. Main thread.
#pragma once

#include "cli/command.h"

extern const Command kScanCommand;
