// Lower-casing UTF-8 text as the platform does for comparisons (full Unicode lower case, root locale), with a
// fast path for ASCII, which is almost every file name. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace TextCase {

std::string lower(std::string_view utf8);

} // namespace TextCase
