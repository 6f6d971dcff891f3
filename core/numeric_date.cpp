/*
 * Asks ICU's pattern generator for the locale's numeric day, month and year pattern, falls back to
 * a fixed one on failure, then rewrites the year letters outside quotes.
 */
#include "core/numeric_date.h"

#include <memory>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace NumericDate {

std::string pattern(std::string_view localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(std::string(localeName).c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    icu::UnicodeString best;
    if (U_SUCCESS(status)) {
        // The skeleton only names the wanted fields; the locale data decides their order and
        // separators.
        best = generator->getBestPattern(icu::UnicodeString(u"yMd"), status);
    }
    // A failed creation also lands here, so the generator is used only after success.
    if (U_FAILURE(status) || best.isEmpty()) {
        best = u"y-MM-dd";
    }
    std::string utf8;
    best.toUTF8String(utf8);
    // Pattern letters outside quotes: a run of y stands for the whole year, which other formatters spell yyyy.
    std::string result;
    bool quoted = false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\'') {
            quoted = !quoted;
        } else if (c == 'y' && !quoted) {
            // The whole run is consumed before one yyyy is written, so "d.M.y" and "d.M.yy" both
            // become "d.M.yyyy".
            while (i + 1 < utf8.size() && utf8[i + 1] == 'y') {
                ++i;
            }
            result += "yyyy";
            continue;
        }
        result += c;
    }
    return result;
}

} // namespace NumericDate
