/*
 * Trims both ends by code point, once for UTF-8 and once for ICU's UTF-16 strings. The first form
 * returns a view that lives only as long as its text, the second a new string.
 */
#include "core/white_space.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace WhiteSpace {

std::string_view trimmed(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = std::int32_t(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c = 0;
        // Advances next past a whole sequence; start follows only once the character proves to be
        // white space.
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c = 0;
        // Steps back over one character without reading before start, which the first loop has
        // already settled.
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        end = previous;
    }
    return text.substr(std::size_t(start), std::size_t(end - start));
}

icu::UnicodeString trimmed(const icu::UnicodeString& text)
{
    const std::int32_t length = text.length();
    std::int32_t start = 0;
    while (start < length && u_isUWhiteSpace(text.char32At(start))) {
        start = text.moveIndex32(start, 1);
    }
    std::int32_t end = length;
    while (end > start) {
        // Moves by code point, so a surrogate pair is tested and kept as one character.
        const std::int32_t previous = text.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(text.char32At(previous))) {
            break;
        }
        end = previous;
    }
    return icu::UnicodeString(text, start, end - start);
}

} // namespace WhiteSpace
