// How wide UTF-8 text is on a terminal: user-perceived characters (so a letter with its combining marks, as
// decomposed Mac file names hold them, is one) of one column, or two for East Asian wide and full-width ones
// and emoji. Any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace DisplayWidth {

std::size_t columns(std::string_view text);

// The bytes of the longest start of `text` that is made of whole characters and fits into `columns`.
std::size_t leadingBytes(std::string_view text, std::size_t columns);

// The bytes of the longest end of `text` that is made of whole characters and fits into `columns`.
std::size_t trailingBytes(std::string_view text, std::size_t columns);

} // namespace DisplayWidth
