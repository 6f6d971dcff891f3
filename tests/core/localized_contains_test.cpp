#include <gtest/gtest.h>

#include "core/localized_contains.h"

namespace {

TEST(LocalizedContains, CaseInsensitiveAccentSensitive)
{
    struct Case {
        std::string_view text;
        std::string_view needle;
        bool expected;
    };
    const Case cases[] = {
        {"Adobe lightroom classic", "Lightroom Classic", true},
        {"ADOBE PHOTOSHOP 2025", "Photoshop", true},
        {"Photoshop", "Photoshop Elements", false},
        {"Caf\u00e9 Tool", "CAFE\u0301", true}, // canonically equivalent spelling
        {"Cafe Tool", "caf\u00e9", false},      // accents still count
        {"Illustrator", "", false},
        {"", "Acrobat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::string(c.needle));
        EXPECT_EQ(localizedCaseInsensitiveContains(c.text, c.needle), c.expected);
        EXPECT_EQ(localizedCaseInsensitiveContains(c.text, c.needle, icu::Locale("en_US_POSIX")), c.expected);
        EXPECT_EQ(localizedCaseInsensitiveContains(c.text, c.needle, icu::Locale::getGerman()), c.expected);
    }
}

TEST(LocalizedContains, FollowsTheLocale)
{
    // Turkish pairs dotless ı with I: "KIRMIZI" contains "kırmızı" there and not in English.
    EXPECT_TRUE(localizedCaseInsensitiveContains("KIRMIZI", "k\u0131rm\u0131z\u0131", icu::Locale("tr")));
    EXPECT_FALSE(localizedCaseInsensitiveContains("KIRMIZI", "k\u0131rm\u0131z\u0131", icu::Locale::getEnglish()));
}

} // namespace
