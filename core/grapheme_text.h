// Text lengths in user-perceived characters (extended grapheme clusters), the unit of every cap on texts the
// user reads. Any thread.
#pragma once

#include <cstddef>

#include <unicode/unistr.h>

namespace GraphemeText {

std::size_t count(const icu::UnicodeString& text);

// The first `clusters` user-perceived characters of `text` (all of it when it is shorter); never splits a
// cluster such as a letter with its combining marks or an emoji sequence.
icu::UnicodeString prefix(const icu::UnicodeString& text, std::size_t clusters);

} // namespace GraphemeText
