// The width of the terminal a stream goes to, for lines that must fit it. Any thread.
#pragma once

#include <cstddef>
#include <optional>

namespace TerminalWidth {

// The columns of the terminal `fd` is open on: COLUMNS when it holds a positive number (as ls takes it), else
// the terminal's own size, else 80. No value when `fd` is no terminal.
std::optional<std::size_t> of(int fd);

} // namespace TerminalWidth
