// Where a command's result goes: stdout, or a file replaced atomically. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/exit_status.h"

namespace Output {

// Writes `text` to stdout, or atomically to `file`. A closed pipe on stdout ends quietly with Ok; any other
// failure prints one line on stderr and gives Io.
ExitStatus deliver(std::string_view text, const std::optional<std::string>& file);

// "kelvara-cli: <message>" on stderr, and the status to return.
ExitStatus fail(ExitStatus status, std::string_view message);

} // namespace Output
