#include <gtest/gtest.h>

#include "core/white_space.h"

namespace {

TEST(WhiteSpace, TrimsSeparatorsAndLineBreaksAtBothEnds)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"  a b \n", "a b"},
        {"\t\r\n\v\f\xc2\x85\xc2\xa0\xe2\x80\xa8\xe3\x80\x80x\xe2\x80\x83", "x"},
        {"\xe2\x80\x8bx", "\xe2\x80\x8bx"}, // a zero-width space is a format character, not white space
        {" \n ", ""},
        {"", ""},
        {"\xff x \xff", "\xff x \xff"}, // ill-formed bytes are not white space
    };
    for (const auto& [text, trimmed] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(WhiteSpace::trimmed(text), trimmed);
        std::string fromUnicode;
        const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size())));
        WhiteSpace::trimmed(unicode).toUTF8String(fromUnicode);
        const auto expected =
            icu::UnicodeString::fromUTF8(icu::StringPiece(trimmed.data(), std::int32_t(trimmed.size())));
        std::string expectedText;
        EXPECT_EQ(fromUnicode, expected.toUTF8String(expectedText));
    }
}

} // namespace
