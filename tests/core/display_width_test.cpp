/*
 * Checks from one table that DisplayWidth counts columns instead of bytes and cuts either end
 * without splitting a character.
 */
#include <gtest/gtest.h>

#include "core/display_width.h"

namespace {

TEST(DisplayWidth, ColumnsAndCutsOnCharacterBoundaries)
{
    struct Case {
        std::string_view name;
        std::string_view text;
        std::size_t columns;
        std::size_t leadingIn3; // bytes of the start that fits into three columns
        std::size_t trailingIn3;
    };
    // In the umlaut case Ü, b and é take 3 + 1 + 3 = 7 bytes from the start, and b, é and r take 5
    // from the end. Each CJK character fills two columns, so only one fits into three.
    const Case cases[] = {
        {"ASCII", "abcd", 4, 3, 3},
        {"decomposed umlauts, as Mac file names hold them", "U\u0308be\u0301r", 4, 7, 5},
        {"full-width CJK", "音楽制作", 8, 3, 3},
        {"emoji sequence", "\U0001F469\u200D\U0001F4BBa", 3, 12, 12},
        {"not UTF-8",
         "a\xff"
         "b",
         3, 3, 3},
        {"empty", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayWidth::columns(c.text), c.columns);
        EXPECT_EQ(DisplayWidth::leadingBytes(c.text, 3), c.leadingIn3);
        EXPECT_EQ(DisplayWidth::trailingBytes(c.text, 3), c.trailingIn3);
    }
}

} // namespace
