#include <gtest/gtest.h>

#include "core/grapheme_text.h"
#include "core/icu_regex.h"

namespace {

TEST(GraphemeTextAtLeast, CountsClustersOfUtf8InPlace)
{
    const struct {
        std::string_view name;
        std::string text;
        std::size_t clusters;
        bool expected;
    } cases[] = {
        {"empty text, zero wanted", "", 0, true},
        {"empty text", "", 1, false},
        {"combining marks are one character each",
         "e\xcc\x81"
         "e\xcc\x81"
         "e\xcc\x81",
         3, true},
        {"combining marks do not add characters",
         "e\xcc\x81"
         "e\xcc\x81"
         "e\xcc\x81",
         4, false},
        {"family emoji is one character", "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7", 2,
         false},
        {"CR LF is one character", "a\r\nb", 3, true},
        {"CR LF is not two", "a\r\nb", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GraphemeText::atLeast(c.text, c.clusters), c.expected);
    }
}

TEST(IcuRegexUtf8, FindsCaseInsensitivelyAcrossMultiByteText)
{
    const IcuRegex regex(u"access denied|captcha", IcuRegex::Options::caseInsensitive);
    EXPECT_TRUE(regex.partialMatchUtf8("Grüße — ACCESS Denied"));
    EXPECT_TRUE(regex.partialMatchUtf8("ü reCAPTCHA ü"));
    EXPECT_FALSE(regex.partialMatchUtf8("access  denied"));
    EXPECT_FALSE(regex.partialMatchUtf8(""));
    EXPECT_FALSE(IcuRegex(u"(").partialMatchUtf8("("));
}

} // namespace
