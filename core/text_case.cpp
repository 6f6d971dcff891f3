/*
 * Lower-cases pure ASCII byte by byte and hands everything else to ICU, returning the input
 * unchanged if ICU fails.
 */
#include "core/text_case.h"

#include <algorithm>

#include <unicode/ucasemap.h>

namespace TextCase {

std::string lower(std::string_view utf8)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass as
    // ASCII. Empty text takes this path too.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(utf8);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') {
                c = char(c - 'A' + 'a');
            }
        }
        return out;
    }
    // Non-ASCII may lower-case into ASCII (the Kelvin sign becomes "k"), so it goes through ICU.
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* map = ucasemap_open("", U_FOLD_CASE_DEFAULT, &status);
    std::string out(utf8.size() * 3 + 4, '\0');
    std::int32_t length = ucasemap_utf8ToLower(map, out.data(), std::int32_t(out.size()), utf8.data(),
                                               std::int32_t(utf8.size()), &status);
    // On overflow ICU returns the length it needs, so one retry suffices. The status is reset
    // first because ICU calls do nothing when handed a failure.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.resize(std::size_t(length));
        length = ucasemap_utf8ToLower(map, out.data(), std::int32_t(out.size()), utf8.data(), std::int32_t(utf8.size()),
                                      &status);
    }
    ucasemap_close(map);
    if (U_FAILURE(status)) {
        return std::string(utf8);
    }
    out.resize(std::size_t(length));
    return out;
}

} // namespace TextCase
