// Trimming white space and line breaks (Unicode White_Space) from both ends of UTF-8 text. Any thread.
#pragma once

#include <string_view>

namespace TextTrim {

// The view without leading and trailing White_Space characters; invalid UTF-8 counts as non-space.
std::string_view whitespaceAndNewlines(std::string_view text);

} // namespace TextTrim
