/*
 * Checks that IcuRegex reports a bad pattern as a value, and that searching, replacing and quoting
 * treat their text as promised to callers.
 */
#include <gtest/gtest.h>

#include "core/icu_regex.h"

namespace {

TEST(IcuRegex, CompileErrorsAreValues)
{
    const IcuRegex broken(u"(unclosed");
    EXPECT_FALSE(broken.ok());
    EXPECT_NE(broken.errorText().find("U_REGEX_MISMATCHED_PAREN"), std::string::npos) << broken.errorText();
    // A broken pattern stays usable: it simply matches nothing, so callers need no guard before
    // searching.
    EXPECT_FALSE(broken.partialMatch(u"unclosed"));
    EXPECT_TRUE(broken.findAll(u"x").empty());

    const IcuRegex fine(u"a+");
    EXPECT_TRUE(fine.ok());
    EXPECT_TRUE(fine.errorText().empty());
}

TEST(IcuRegex, SearchAndReplace)
{
    const IcuRegex regex(u"(?i)b+", IcuRegex::Options::none);
    EXPECT_TRUE(regex.partialMatch(u"aBBa"));
    // Ranges exclude their end: "bB" covers units 1 and 2, giving {1, 3}, and the last "b" gives
    // {4, 5}.
    EXPECT_EQ(regex.findAll(u"abBcb"), (std::vector<IcuRegex::Range>{{1, 3}, {4, 5}}));
    // The replacement is literal: "$1" and backslashes are not group references.
    EXPECT_EQ(regex.replaceAll(u"abcb", u"$1\\"), icu::UnicodeString(u"a$1\\c$1\\"));

    const IcuRegex insensitive(u"stra\u00dfe", IcuRegex::Options::caseInsensitive);
    IcuRegex::Matcher matcher(insensitive);
    // Case folding turns ß into "ss", so "STRASSE" matches while "strase" with its single s does
    // not.
    EXPECT_TRUE(matcher.found(u"STRASSE"));
    EXPECT_FALSE(matcher.found(u"strase"));
}

TEST(IcuRegex, QuoteMetaMakesEveryAsciiCharacterLiteral)
{
    for (char16_t c = 0x20; c < 0x7f; ++c) {
        const icu::UnicodeString literal = icu::UnicodeString(u"x") + c + u"y";
        const IcuRegex regex(icu::UnicodeString(u"^") + IcuRegex::quoteMeta(literal) + u"$");
        ASSERT_TRUE(regex.ok()) << char(c);
        EXPECT_TRUE(regex.partialMatch(literal)) << char(c);
        // An unquoted dot would match é as well; this catches it.
        EXPECT_EQ(regex.partialMatch(u"x\u00e9y"), false) << char(c);
    }
    // "\E" would end a \Q…\E quotation early, so it has to be escaped like the rest.
    const icu::UnicodeString text(u"Office (2021) \\E C++ [a-z]{2}");
    EXPECT_TRUE(IcuRegex(IcuRegex::quoteMeta(text)).partialMatch(text));
}

} // namespace
