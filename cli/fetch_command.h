// kelvara-cli fetch: one page fetched exactly as the vendor check fetches it. Main thread.
#pragma once

#include "cli/command.h"

extern const Command kFetchCommand;
