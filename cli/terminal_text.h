// Texts shown on a terminal: names from the file system and texts from files may hold control characters
// (an escape sequence in a folder name would drive the terminal) and be of any length. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace TerminalText {

// Whether line breaks and tabs of a text are kept: a report of many lines keeps its layout, a cell or a
// one-line notice does not.
enum class Layout : std::uint8_t { oneLine, lines };

// The text with every control character (C0 and C1, DEL; line breaks and tabs too unless `layout` keeps them)
// as a blank and every byte that is not UTF-8 as U+FFFD, so that nothing in it reaches the terminal as a
// command.
std::string neutralized(std::string_view text, Layout layout = Layout::oneLine);

// Terminal columns of the neutralised text.
std::size_t columns(std::string_view text);

// The neutralised text cut to at most `width` columns on a character boundary, with "…" as its last
// character when it is longer.
std::string fitted(std::string_view text, std::size_t width);

// The same, but shortened in the middle (the start and the end kept around "…"), as the window shows a path.
std::string shortenedInMiddle(std::string_view text, std::size_t width);

} // namespace TerminalText
