#include <gtest/gtest.h>

#include "manufacturer/vendor_parser.h"

namespace {

using namespace std::chrono_literals;

const auto kDate = std::chrono::system_clock::time_point(1'780'000'000s);
constexpr std::string_view kURL = "https://vendor.example/status";

constexpr std::string_view kNoStatementNote =
    "Die abgerufene Seite enthält keine ausdrückliche macOS-28-Angabe. Angaben zu älteren Systemen oder "
    "Mindestanforderungen erlauben keine Schlussfolgerung.";
constexpr std::string_view kNoAssignmentNote =
    "macOS 28 wird erwähnt, aber eine eindeutige Zuordnung zu dieser App und der installierten Version fehlt oder "
    "erfordert die Auswertung einer Tabelle, Versionsspanne oder Einschränkung.";
constexpr std::string_view kContradictionNote = "Widersprüchliche Aussagen gefunden. Bitte die Originalquelle prüfen.";

VendorFinding analyze(std::string_view text, std::string name, std::string version,
                      std::vector<std::string> moreAliases = {})
{
    AppResult app;
    app.name = std::move(name);
    app.version = std::move(version);
    VendorSource source{std::string(kURL), {app.name}, false};
    source.aliases.insert(source.aliases.end(), moreAliases.begin(), moreAliases.end());
    return VendorParser::analyze(text, app, source, kDate);
}

struct Case {
    std::string_view name;
    std::string_view sentence;
    VendorStatus expected;
};

// One sentence each, for the entry "Word" 16.89 with the aliases of the Microsoft table.
TEST(Analyze, PhraseRowsInEnglishAndGerman)
{
    const Case cases[] = {
        {"is compatible with", "Word 16.89 is compatible with macOS 28.", VendorStatus::supported},
        {"runs on, no full stop", "Word 16.89 runs on macOS 28", VendorStatus::supported},
        {"supports, exclamation mark", "Word 16.89 supports macOS 28!", VendorStatus::supported},
        {"is supported on, Version and MACOS28", "Word Version 16.89 is supported on MACOS28.",
         VendorStatus::supported},
        {"other alias, Mac OS 28.0", "Microsoft Word version 16.89 is compatible with Mac OS 28.0.",
         VendorStatus::supported},
        {"ist kompatibel mit", "Word 16.89 ist kompatibel mit macOS 28.", VendorStatus::supported},
        {"läuft unter", "Word 16.89 läuft unter macOS 28.", VendorStatus::supported},
        {"unterstützt", "Word 16.89 unterstützt macOS 28.", VendorStatus::supported},
        {"does not run on", "Word 16.89 does not run on macOS 28.", VendorStatus::incompatible},
        {"doesn't run on", "Word 16.89 doesn't run on macOS 28.", VendorStatus::incompatible},
        {"will not run on", "Word 16.89 will not run on macOS 28.", VendorStatus::incompatible},
        {"won't run on", "Word 16.89 won't run on macOS 28.", VendorStatus::incompatible},
        {"is incompatible with", "WORD 16.89 IS INCOMPATIBLE WITH MACOS 28.", VendorStatus::incompatible},
        {"is not compatible with", "Word 16.89 is not compatible with macOS 28.", VendorStatus::incompatible},
        {"läuft nicht unter", "Word 16.89 läuft nicht unter macOS 28.", VendorStatus::incompatible},
        {"läuft nicht auf", "Word 16.89 läuft nicht auf macOS 28.", VendorStatus::incompatible},
        {"funktioniert nicht auf", "Word 16.89 funktioniert nicht auf macOS 28.", VendorStatus::incompatible},
        {"ist nicht kompatibel mit", "Word 16.89 ist nicht kompatibel mit macOS 28.", VendorStatus::incompatible},
        {"is not supported on", "Word 16.89 is not supported on macOS 28.", VendorStatus::unsupported},
        {"is unsupported on", "Word 16.89 is unsupported on macOS 28.", VendorStatus::unsupported},
        {"wird unter ... nicht unterstützt", "Word 16.89 wird unter macOS 28 nicht unterstützt.",
         VendorStatus::unsupported},
        {"wird auf ... nicht unterstützt", "Word 16.89 wird auf macOS 28 nicht unterstützt.",
         VendorStatus::unsupported},
        {"unterstützt ... nicht is not the supported row", "Word 16.89 unterstützt macOS 28 nicht.",
         VendorStatus::unsupported},
        {"typographic apostrophe", "Word 16.89 doesn\u2019t run on macOS 28.", VendorStatus::review},
        {"words after the mention", "Word 16.89 runs on macOS 28 Tahoe.", VendorStatus::review},
        {"two final stops", "Word 16.89 runs on macOS 28..", VendorStatus::review},
        {"text before the alias", "Yes, Word 16.89 runs on macOS 28.", VendorStatus::review},
        {"alias inside a longer word", "MyWord 16.89 runs on macOS 28.", VendorStatus::review},
        {"version missing", "Word runs on macOS 28.", VendorStatus::review},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VendorFinding finding = analyze(c.sentence, "Word", "16.89", {"Word", "Microsoft Word"});
        EXPECT_EQ(finding.status, c.expected);
        EXPECT_EQ(finding.source, kURL);
        EXPECT_EQ(finding.checkedAt, kDate);
        EXPECT_EQ(finding.evidence, c.sentence);
    }
}

TEST(Analyze, ExactVersion)
{
    struct VersionCase {
        std::string_view name;
        std::string_view installed;
        std::string_view onPage;
        VendorStatus expected;
    };
    const VersionCase cases[] = {
        {"same version", "16.89", "16.89", VendorStatus::supported},
        {"installed has a further part", "16.89.1", "16.89", VendorStatus::review},
        {"installed is a prefix of the page's", "16.8", "16.89", VendorStatus::review},
        {"page version followed by .1", "16.89", "16.89.1", VendorStatus::review},
        {"page version followed by +", "16.89", "16.89+", VendorStatus::review},
        {"page version followed by a letter", "16.89", "16.89b", VendorStatus::review},
        {"page version followed by a hyphen", "16.89", "16.89-2", VendorStatus::review},
        {"page version followed by an en dash", "16.89", "16.89\u2013", VendorStatus::review},
        {"the point is literal", "16.89", "16x89", VendorStatus::review},
        {"version with a blank, exactly as given", "2024 R2", "2024 R2", VendorStatus::supported},
        {"missing-version placeholder", "\u2013", "\u2013", VendorStatus::review},
        {"empty version", "", "16.89", VendorStatus::review},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sentence = "Word " + std::string(c.onPage) + " runs on macOS 28.";
        EXPECT_EQ(analyze(sentence, "Word", std::string(c.installed)).status, c.expected);
    }
}

TEST(Analyze, HedgesDisqualifyASentence)
{
    struct HedgeCase {
        std::string_view name;
        std::string_view app;
        VendorStatus expected;
    };
    const HedgeCase cases[] = {
        {"English hedge word", "Preview", VendorStatus::review},
        {"German hedge word", "Nur Text", VendorStatus::review},
        {"hedge word with sharp s", "Außer Haus", VendorStatus::review},
        {"hedge word in capitals", "BETA Tool", VendorStatus::review},
        {"question mark", "Who?", VendorStatus::review},
        {"en dash range", "Tool 3\u20134", VendorStatus::review},
        {"em dash range with blanks", "Tool 3 \u2014 4", VendorStatus::review},
        {"hyphen is no range", "Tool 3-4", VendorStatus::supported},
        {"hedge word inside a longer word", "Butler", VendorStatus::supported},
    };
    for (const HedgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sentence = std::string(c.app) + " 7.1 runs on macOS 28.";
        const VendorFinding finding = analyze(sentence, std::string(c.app), "7.1");
        EXPECT_EQ(finding.status, c.expected);
        EXPECT_EQ(finding.evidence, sentence);
    }
}

TEST(Analyze, AliasesAreLiteralText)
{
    EXPECT_EQ(analyze("C++ 17 runs on macOS 28.", "C++", "17").status, VendorStatus::supported);
    EXPECT_EQ(analyze("CCC 17 runs on macOS 28.", "C++", "17").status, VendorStatus::review);
    EXPECT_EQ(analyze("Office (2021) 16.89 is compatible with macOS 28.", "Office (2021)", "16.89").status,
              VendorStatus::supported);
    EXPECT_EQ(analyze("Office 2021 16.89 is compatible with macOS 28.", "Office (2021)", "16.89").status,
              VendorStatus::review);
    EXPECT_EQ(analyze("a|b 1 runs on macOS 28.", "x", "1", {"", "a|b", "a|b"}).status, VendorStatus::supported);
    EXPECT_EQ(analyze("b 1 runs on macOS 28.", "x", "1", {"a|b"}).status, VendorStatus::review);
    EXPECT_EQ(analyze("Tool \\E 1 runs on macOS 28.", "Tool \\E", "1").status, VendorStatus::supported);
}

TEST(Analyze, NoMentionOfMacOS28)
{
    const std::string_view pages[] = {
        "Word 16.89 requires macOS 13 or later.\nSystem requirements: macOS 14, macOS 15.",
        "Word 16.89 runs on macOS 28.1.",
        "Word 16.89 runs on macOS 280.",
        "Word 16.89 runs on macOS 28.0.1.",
        "",
    };
    for (std::string_view page : pages) {
        SCOPED_TRACE(page);
        const VendorFinding finding = analyze(page, "Word", "16.89");
        EXPECT_EQ(finding, (VendorFinding{.status = VendorStatus::noStatement,
                                          .source = std::string(kURL),
                                          .checkedAt = kDate,
                                          .note = std::string(kNoStatementNote)}));
    }
}

TEST(Analyze, DecisionRules)
{
    const VendorFinding one =
        analyze("Intro.\nWord 16.89 runs on macOS 28. Word 16.89 supports macOS 28.", "Word", "16.89");
    EXPECT_EQ(one, (VendorFinding{
                       .status = VendorStatus::supported,
                       .source = std::string(kURL),
                       .checkedAt = kDate,
                       .evidence = "Word 16.89 runs on macOS 28.",
                       .note = "Automatischer Textfund für Word 16.89. Originalquelle prüfen; keine Laufzeitprüfung. "
                               "Nicht unterstützt bedeutet nicht zwingend, dass die App nicht startet."}));

    const VendorFinding contradiction = analyze(
        "macOS 28 is here. Word 16.89 runs on macOS 28.\nWord 16.89 does not run on macOS 28.", "Word", "16.89");
    EXPECT_EQ(contradiction.status, VendorStatus::review);
    EXPECT_EQ(contradiction.note, kContradictionNote);
    EXPECT_EQ(contradiction.evidence,
              "macOS 28 is here.\nWord 16.89 runs on macOS 28.\nWord 16.89 does not run on macOS 28.");

    const VendorFinding none = analyze(" First on macOS 28. second on macos 28.\r\nThird: macOS 28!\n\u2028Fourth "
                                       "macOS 28? Fifth.",
                                       "Word", "16.89");
    EXPECT_EQ(none.status, VendorStatus::review);
    EXPECT_EQ(none.note, kNoAssignmentNote);
    EXPECT_EQ(none.evidence, "First on macOS 28. second on macos 28.\nThird: macOS 28!\nFourth macOS 28?");
}

TEST(Analyze, LongSentencesAndEvidenceCutsCountUserPerceivedCharacters)
{
    std::string accented; // 1000 clusters of two code points each
    for (int i = 0; i < 1000; ++i) {
        accented += "e\u0301";
    }
    std::string cut;
    for (int i = 0; i < 900; ++i) {
        cut += "e\u0301";
    }
    const VendorFinding review = analyze(accented + " macOS 28.", "Word", "16.89");
    EXPECT_EQ(review.evidence, cut);

    // 900 clusters exactly is still considered; one more is not.
    const std::string name900(900 - std::string_view(" 1 runs on macOS 28.").size(), 'x');
    EXPECT_EQ(analyze(name900 + " 1 runs on macOS 28.", name900, "1").status, VendorStatus::supported);
    EXPECT_EQ(analyze(name900 + "x 1 runs on macOS 28.", name900 + "x", "1").status, VendorStatus::review);

    const std::string sentence(400, 'a');
    const VendorFinding three =
        analyze(sentence + " macOS 28.\n" + sentence + " macOS 28.\n" + sentence + " macOS 28.", "Word", "16.89");
    EXPECT_EQ(three.evidence,
              sentence + " macOS 28.\n" + sentence + " macOS 28.\n" + sentence.substr(0, 900 - 2 * 411));
}

} // namespace
