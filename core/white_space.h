// White space and line breaks as the system's trimming knows them: the Unicode White_Space property (the
// space separators, line and paragraph separators, U+0009 to U+000D and U+0085). Any thread.
#pragma once

#include <string_view>

#include <unicode/unistr.h>

namespace WhiteSpace {

// `text` without white space and line breaks at both ends. UTF-8 in, a view into `text` out.
std::string_view trimmed(std::string_view text);
icu::UnicodeString trimmed(const icu::UnicodeString& text);

} // namespace WhiteSpace
