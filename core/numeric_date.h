// The platform's numeric date for a locale: day, month and four-digit year in the order and with the
// separators the locale's people write them ("6.5.2025" in German, "5/6/2025" in US English), as the
// date-pattern generator derives it from the locale data. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace NumericDate {

// A date pattern for `localeName` (e.g. "de_DE"; an unknown name gets the root locale's) in the common
// pattern letters d, M and yyyy, literal text quoted with apostrophes.
std::string pattern(std::string_view localeName);

} // namespace NumericDate
