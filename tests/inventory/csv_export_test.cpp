/*
 * Checks the exported CSV text byte for byte. The first test compares a whole file of two entries;
 * the others look at one rule each: no entries, the guard against formulas, and the breaks between
 * rows. Expected texts build on the shared header row, so a changed column has to be changed there
 * and in the rows spelled out below. Fields are always quoted, quotes inside them are doubled, and
 * a CRLF stands before each row rather than after it.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "inventory/csv_export.h"

namespace {

using namespace std::chrono;

// Starts with the three bytes of the UTF-8 byte order mark, followed by the 15 column titles. It
// has no line break at its end, because the break belongs to the row that follows.
const std::string kHeaderRow = "\xEF\xBB\xBF\"Eintrag\",\"Typ\",\"Version\",\"Bundle-ID\",\"Architekturprüfung\","
                               "\"Architektur\",\"Pfad\",\"Intel-Komponenten\",\"Warnung\",\"macOS-28-Bewertung\","
                               "\"Herstellerstatus\",\"Quelle\",\"Geprüft am\",\"Textfund\",\"Hinweis\"";

// Only the name varies. Kind, components and finding keep their defaults, so what follows the
// first column is the same for every entry made here.
AppResult plainEntry(std::string name)
{
    return AppResult{.name = std::move(name),
                     .version = "1.0",
                     .path = "/Applications/Foo.app",
                     .status = ArchitectureStatus::appleSilicon,
                     .architectures = "arm64"};
}

TEST(CsvExport, WholeFileBytes)
{
    // Fills the columns with awkward values: a version and an evidence text that look like
    // formulas, three components to be joined with " | ", and a note with quotes and a bare line
    // feed, which stays inside its field. The half second in the time is dropped, not rounded up:
    // 07:08:09.5 becomes 07:08:09Z.
    const AppResult checked{.name = "Foo",
                            .version = "-1.0",
                            .path = "/Library/Audio/Plug-Ins/Components/Foo.component",
                            .status = ArchitectureStatus::intelComponents,
                            .components = {"Contents/A", "Contents/B", "C"},
                            .architectures = "arm64",
                            .bundleIdentifier = "com.example.foo",
                            .vendorFinding =
                                VendorFinding{.status = VendorStatus::review,
                                              .source = "https://example.com/x",
                                              .checkedAt = sys_days{2025y / May / 6} + 7h + 8min + 9s + 500ms,
                                              .evidence = "=SUM(A1)",
                                              .note = "Er sagt \"ja\"\nzweite Zeile"},
                            .kind = EntryKind::audioUnit};
    // The opposite case: without a finding, the last four fields are empty but still written as
    // quoted pairs. The name shows the guard going in front of the leading blank, and the en dash
    // as version gets no guard, unlike a minus sign.
    const AppResult unchecked{.name = " @x",
                              .version = "\u2013",
                              .path = "/Applications/Bar.app",
                              .status = ArchitectureStatus::intelOnly,
                              .architectures = "x86_64"};

    const std::string expected =
        kHeaderRow +
        "\r\n\"Foo\",\"Audio Unit\",\"'-1.0\",\"com.example.foo\",\"Intel-Komponenten\",\"arm64\","
        "\"/Library/Audio/Plug-Ins/Components/Foo.component\",\"Contents/A | Contents/B | C\",\"Ja\","
        "\"Intel-Komponenten-Risiko\",\"Aussage manuell prüfen\",\"https://example.com/x\",\"2025-05-06T07:08:09Z\","
        "\"'=SUM(A1)\",\"Er sagt \"\"ja\"\"\nzweite Zeile\""
        "\r\n\"' @x\",\"Programm\",\"\u2013\",\"\",\"Nur Intel\",\"x86_64\",\"/Applications/Bar.app\",\"\",\"Ja\","
        "\"Intel-/Rosetta-Risiko\",\"Nicht geprüft\",\"\",\"\",\"\",\"\"";
    EXPECT_EQ(CsvExport::text({checked, unchecked}), expected);
}

TEST(CsvExport, EmptyInventoryIsTheHeaderAlone)
{
    EXPECT_EQ(CsvExport::text({}), kHeaderRow);
}

TEST(CsvExport, FormulaGuard)
{
    // Each pair is a value and its finished field. White space at the front is skipped only to
    // find the first real character; if that is =, +, - or @, an apostrophe goes before the whole
    // value and the white space is kept. So "  =x" becomes "'  =x", while "a=b" stays as it is.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"=1+1", "\"'=1+1\""},
        {"+49 30", "\"'+49 30\""},
        {"-", "\"'-\""},
        {"@SUM", "\"'@SUM\""},
        {"  =x", "\"'  =x\""},
        {"\r\n\t+x", "\"'\r\n\t+x\""},
        {"\u00A0@x", "\"'\u00A0@x\""}, // no-break space is white space
        {"\u3000=x", "\"'\u3000=x\""}, // ideographic space too
        {"\u200B=x", "\"\u200B=x\""},  // zero-width space is not
        {"=\u0301x", "\"'=\u0301x\""}, // the equals sign still leads
        {"\"=x", "\"\"\"=x\""},        // the quote leads: no guard, quote doubled
        {"=\"x\"", "\"'=\"\"x\"\"\""}, // guard quote is never doubled
        {"'=x", "\"'=x\""},            // already neutral
        {"a=b", "\"a=b\""},
        {"\uFF1Dx", "\"\uFF1Dx\""}, // full-width equals sign is another character
        {"   ", "\"   \""},
        {"", "\"\""},
        {"\xFF=x", "\"\xFF=x\""}, // an undecodable byte is a character of its own
    };
    for (const auto& [value, field] : cases) {
        const std::string text = CsvExport::text({plainEntry(std::string(value))});
        // The value is the entry's name and so the first column; the 2 skips the CRLF between
        // header and row.
        const std::string row = text.substr(kHeaderRow.size() + 2);
        // Including the next column in the comparison fixes where the field ends; otherwise extra
        // characters behind the value would pass.
        EXPECT_TRUE(row.starts_with(std::string(field) + ",\"Programm\",")) << "value: " << value << "\nrow: " << row;
    }
}

TEST(CsvExport, OneRowPerEntryWithoutTrailingBreak)
{
    // The comma and the tab need nothing beyond the quotes around the field; only the inner quotes
    // are doubled.
    const std::vector<AppResult> ten(10, plainEntry("Foo, \"Bar\"\tBaz"));
    const std::string text = CsvExport::text(ten);
    std::size_t separators = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
        ++separators;
    }
    // One break after the header and nine between the ten rows; a break at the end would make
    // eleven. The name holds no CRLF, so each one found separates rows.
    EXPECT_EQ(separators, 10u);
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF"));
    EXPECT_FALSE(text.ends_with("\n"));
    // "Nicht geprüft" comes twice on purpose: once as the assessment and once as the vendor
    // status, both for lack of a finding.
    EXPECT_TRUE(text.ends_with("\r\n\"Foo, \"\"Bar\"\"\tBaz\",\"Programm\",\"1.0\",\"\",\"Apple Silicon\",\"arm64\","
                               "\"/Applications/Foo.app\",\"\",\"Nein\",\"Nicht geprüft\",\"Nicht geprüft\",\"\",\"\","
                               "\"\",\"\""));
}

} // namespace
