/*
 * Checks that GraphemeText counts and cuts by what a reader sees as one character, not by UTF-16
 * units.
 */
#include <gtest/gtest.h>

#include "core/grapheme_text.h"

namespace {

TEST(GraphemeText, CountsAndCutsUserPerceivedCharacters)
{
    struct Case {
        const char16_t* text;
        std::size_t count;
        std::size_t cutAt;
        const char16_t* prefix;
    };
    // Four regional indicators form two flags, so a cut at 1 keeps the first pair whole. "\r\n"
    // counts once, and a cut beyond the end returns the whole text.
    const Case cases[] = {
        {u"", 0, 3, u""},
        {u"abc", 3, 2, u"ab"},
        {u"e\u0301e\u0301e\u0301", 3, 2, u"e\u0301e\u0301"},
        {u"\U0001F469\u200D\U0001F4BB!", 2, 1, u"\U0001F469\u200D\U0001F4BB"},
        {u"\U0001F1E9\U0001F1EA\U0001F1E6\U0001F1F9", 2, 1, u"\U0001F1E9\U0001F1EA"},
        {u"a\r\nb", 3, 2, u"a\r\n"},
        {u"ab", 2, 5, u"ab"},
    };
    for (const Case& c : cases) {
        const icu::UnicodeString text(c.text);
        std::string shown;
        SCOPED_TRACE(text.toUTF8String(shown));
        EXPECT_EQ(GraphemeText::count(text), c.count);
        EXPECT_EQ(GraphemeText::prefix(text, c.cutAt), icu::UnicodeString(c.prefix));
    }
}

} // namespace
