// The fixed texts an entry's record carries where the bundle gave nothing to read.
#pragma once

#include <string_view>

namespace StatusText {

// The architecture text of an entry whose main executable gave no CPU type.
inline constexpr std::string_view kNotRecognised = "Nicht erkannt";

// The version of an entry that names none: the en dash alone.
inline constexpr std::string_view kNoVersion = "\u2013";

} // namespace StatusText
