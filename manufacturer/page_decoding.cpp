/*
 * Validates the whole body as UTF-8 first and re-encodes it only when that fails. One malformed
 * sequence makes every byte count as Latin-1.
 */
#include "manufacturer/page_decoding.h"

#include <cstdint>

#include <unicode/utf8.h>

namespace PageDecoding {
namespace {

bool validUtf8(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = std::int32_t(bytes.size()); // a page is at most 2 MB
    std::int32_t at = 0;
    while (at < length) {
        UChar32 c = 0;
        // Moves `at` past the sequence it read and sets `c` negative for an ill-formed or cut-off
        // one.
        U8_NEXT(data, at, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> text(std::string bytes)
{
    if (bytes.empty()) {
        return std::nullopt;
    }
    if (validUtf8(bytes)) {
        return bytes;
    }
    // Every byte is one Latin-1 character: U+0000 to U+00FF.
    std::size_t size = bytes.size();
    for (const char c : bytes) {
        // Bytes from 0x80 up become two, so `size` is exact and the appends never reallocate.
        size += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
    }
    std::string decoded;
    decoded.reserve(size);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            decoded += c;
        } else {
            // 0xE9 becomes 0xC3 0xA9: top two bits first, then the low six.
            decoded += char(0xC0 | (byte >> 6));
            decoded += char(0x80 | (byte & 0x3F));
        }
    }
    return decoded;
}

} // namespace PageDecoding
