// kelvara-cli page-text: the plain text the vendor check derives from an HTML page. Main thread.
#pragma once

#include "cli/command.h"

extern const Command kPageTextCommand;
