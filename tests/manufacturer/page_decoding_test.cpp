#include <gtest/gtest.h>

#include "manufacturer/page_decoding.h"

namespace {

TEST(PageDecoding, Utf8FirstThenLatin1)
{
    const struct {
        std::string_view name;
        std::string bytes;
        std::optional<std::string> text;
    } cases[] = {
        {"empty body", "", std::nullopt},
        {"ASCII", "plain", "plain"},
        {"valid UTF-8 kept",
         "Gr\xc3\xbc\xc3\x9f"
         "e",
         "Grüße"},
        {"lone Latin-1 byte", "Caf\xe9", "Café"},
        {"truncated UTF-8 sequence", "ab\xc3", "abÃ"},
        {"overlong encoding is not UTF-8", "\xc0\xaf", "À¯"},
        {"encoded surrogate is not UTF-8", "\xed\xa0\x80", "í\xc2\xa0\xc2\x80"},
        {"NUL byte is text", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"every high byte one character", "\xff\x80", "ÿ\xc2\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageDecoding::text(c.bytes), c.text);
    }
}

} // namespace
