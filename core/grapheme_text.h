// Text lengths in user-perceived characters (extended grapheme clusters), the unit of every cap on texts the
// user reads. Any thread.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <unicode/unistr.h>

namespace GraphemeText {

std::size_t count(const icu::UnicodeString& text);

// Whether the UTF-8 `text` holds at least `clusters` user-perceived characters; reads the text in place and
// stops counting there, so a long page costs neither a UTF-16 copy nor a full pass.
bool atLeast(std::string_view text, std::size_t clusters);

// Where each user-perceived character of the UTF-8 `text` ends, as byte offsets in order (the last is the text's
// size); a byte that is not UTF-8 is a character of its own.
std::vector<std::size_t> clusterEnds(std::string_view text);

// The first `clusters` user-perceived characters of `text` (all of it when it is shorter); never splits a
// cluster such as a letter with its combining marks or an emoji sequence.
icu::UnicodeString prefix(const icu::UnicodeString& text, std::size_t clusters);

} // namespace GraphemeText
