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

// The reusable search must answer exactly as the per-call function does, on each of its paths (texts of plain
// ASCII decided without ICU where the locale allows it, texts ruled out by their weight signature, everything
// else through the compiled search) and in locales whose collation tailors ASCII or shifts punctuation.
TEST(LocalizedContains, ReusedSearchAnswersAsThePerCallFunction)
{
    const std::string_view needles[] = {
        "lightroom", "LIGHT",    "a",      "a b",    " ",      "e",      "-",         "cafe",    "caf\u00e9",
        "aa",        "i",        "I",      "\u0131", "ss",     "\u00df", "/Library/", "x\u0301", "k",
        "\u00fcber", "\ufb01le", "\uff21", "\u0301", "\u03c9", "\u00e6", "a\u00adb", "plugin4711", "COMPONENT",
        "hij",       "@",        "`",      "i`q"};
    const std::string_view texts[] = {
        "Adobe Lightroom Classic",
        "/Applications/Light.app",
        "A B",
        "AB",
        "Caf\u00e9",
        "CAFE\u0301",
        "cafe",
        "Daa",
        "D\u00e5",
        "KIRMIZI",
        "k\u0131rm\u0131z\u0131",
        "Strasse",
        "Stra\u00dfe",
        "x",
        "x\u0301y",
        "tab\there",
        "a\x01b",
        "~!@#$%^&*()_+{}|:<>?",
        "/Library/Audio/Plug-Ins/VST3/Foo.vst3",
        "",
        "Uber",
        "\u00dcber",
        "Profile",
        "A",
        "ae",
        "ab",
        "a-b",
        "DDAalo",
        "/Library/Audio/Plug-Ins/Components/Plugin4711.component",
        "ABCDEFGHIJKLMNOP@QRS",
        "abcdefgh\x7fijklmnop",
        "abcdefghI`Q",
        "Components/Caf\u00e9 Plugin4711",
    };
    const icu::Locale locales[] = {icu::Locale::getGerman(), icu::Locale::getEnglish(), icu::Locale("en_US_POSIX"),
                                   icu::Locale("tr"),        icu::Locale("da"),         icu::Locale("th"),
                                   icu::Locale::getRoot()};
    for (const auto& locale : locales) {
        const WeightSignatures signatures(locale);
        for (const auto needle : needles) {
            LocalizedContains search(needle, locale);
            for (const auto text : texts) {
                SCOPED_TRACE(std::string(locale.getName()) + ": " + std::string(needle) + " in " + std::string(text));
                const bool expected = localizedCaseInsensitiveContains(text, needle, locale);
                EXPECT_EQ(search.in(text), expected);
                const WeightSignature signature = signatures.of(text);
                EXPECT_EQ(search.in(text, &signature), expected) << "with the text's weight signature";
            }
        }
    }
    LocalizedContains empty("");
    EXPECT_FALSE(empty.in("anything"));
}

// Texts are read a word at a time: a byte outside blank to tilde is found wherever it stands, and the bounds
// themselves pass.
TEST(LocalizedContains, PrintableAsciiAtEveryOffset)
{
    const std::string printable(19, 'm');
    EXPECT_TRUE(printableAscii(printable));
    for (std::size_t at = 0; at < printable.size(); ++at) {
        for (const char bound : {' ', '~'}) {
            std::string text = printable;
            text[at] = bound;
            EXPECT_TRUE(printableAscii(text)) << "bound " << int(bound) << " at " << at;
        }
        for (const char outside : {'\x00', '\x1f', '\x7f', '\x80', '\xc3', '\xff'}) {
            std::string text = printable;
            text[at] = outside;
            EXPECT_FALSE(printableAscii(text)) << "byte " << int(std::uint8_t(outside)) << " at " << at;
        }
    }
}

} // namespace
