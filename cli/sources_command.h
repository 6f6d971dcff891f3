// kelvara-cli sources: the vendor page assignments the window edits, in the same store under the same key, with
// the window's validation, so an admin can list, set, remove, export and pre-seed them. Main thread.
#pragma once

#include "cli/command.h"

extern const Command kSourcesCommand;
