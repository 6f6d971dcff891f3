// Texts shown on a terminal line: names from the file system may hold control characters and be of any length.
// Main thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace TerminalText {

// Characters (code points) of UTF-8 text: close enough to terminal columns for the names shown.
std::size_t columns(std::string_view text);

// The text on one line, control characters (line breaks, tabs …) as blanks, cut to at most `width` characters
// on a character boundary with "…" as the last one when it is longer.
std::string fitted(std::string_view text, std::size_t width);

} // namespace TerminalText
