/*
 * Checks which settings texts safeForQt() lets through to Qt. A table pairs each file's text with
 * the expected answer: a flat dictionary, plain values and an empty file pass, while a nested map,
 * a list variant or a value cut short is refused. Further rows place the same nested value behind
 * an escape, a continued line, quotes or another section.
 */
#include <gtest/gtest.h>

#include <string>

#include "workspace/settings_file_shape.h"

namespace {

// A flat dictionary of two texts and a map nested in a map, each as QSettings wrote it.
const std::string kFlat = R"x("@Variant(\0\0\0\b\0\0\0\x2\0\0\0\n\0\x63\0o\0m\0.\0\x61\0\0\0\n\0\0\0\x4\0h\0i\0\0\0\f\0k\0;\0=\0,\0\"\0q\0\0\0\n\0\0\0\x4\0v\0\n)")x";
const std::string kNested = R"x(@Variant(\0\0\0\b\0\0\0\x1\0\0\0\x2\0y\0\0\0\b\0\0\0\x1\0\0\0\x2\0\x61\0\0\0\n\0\0\0\x2\0\x62))x";
const std::string kList = R"x(@Variant(\0\0\0\t\0\0\0\x1\0\0\0\n\0\0\0\x2\0\x62))x";

TEST(SettingsFileShape, OnlyFlatTextDictionariesMayReachQt)
{
    // Some rows assemble kNested from pieces: \x40 stands in for the @ that substr(1) drops, and
    // the continued line breaks after the four characters of @Var that substr(4) skips. Only
    // inside a comment does the nested value pass.
    const struct {
        const char* name;
        std::string text;
        bool safe;
    } cases[] = {
        {"empty file", "", true},
        {"a flat dictionary", "[General]\nmanufacturerSourceOverrides.v1=" + kFlat + "\n", true},
        {"plain texts and lists", "[General]\na=hello\nlist=1, a\nbytes=@ByteArray(xyz)\n", true},
        {"a map inside a map", "[General]\nk=" + kNested + "\n", false},
        {"a list", "[General]\nk=" + kList + "\n", false},
        {"nested as the second list item", "[General]\nk=" + kFlat + ", " + kNested + "\n", false},
        {"nested in another section", "[General]\na=b\n[Other]\nk=" + kNested + "\n", false},
        {"the at sign escaped", "[General]\nk=\\x40" + kNested.substr(1) + "\n", false},
        {"split by a continued line", "[General]\nk=@Var\\\n" + kNested.substr(4) + "\n", false},
        {"a line break inside quotes", "[General]\nk=\"x\n\"," + kNested + "\n", false},
        {"in a comment", "[General]\n; k=" + kNested + "\na=b\n", true},
        {"a raw byte above ASCII", "[General]\nk=@Variant(\\0\\0\\0\\b\xc3\xa4)\n", false},
        {"cut off", "[General]\nk=" + kFlat.substr(0, 40) + ")\n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsFileShape::safeForQt(c.text), c.safe) << c.name;
    }
}

} // namespace
