/*
 * Checks which result entries a filter lets through, how they are counted, and how pages map to
 * filters and titles. Filtering returns indices into the unchanged entry list, and counting
 * ignores the filter altogether. Search runs with and without prepared signatures, which have to
 * be updated from the entries first and must not change the outcome. Choosing a page rewrites
 * parts of a filter, and the page can be derived from the filter again.
 */
#include <gtest/gtest.h>

#include "inventory/result_filter.h"

namespace {

// Four entries that tell the three flag tests apart: a native application confirmed by its vendor (no attention,
// no warning), an Intel-only application (both), a native extension nobody checked (attention only) and a
// universal extension its vendor confirmed that carries Intel components (warning only).
const std::vector<AppResult> kEntries = {
    {.name = "Confirmed",
     .path = "/Library/Confirmed",
     .status = ArchitectureStatus::appleSilicon,
     .bundleIdentifier = "com.example.bundle",
     .vendorFinding = VendorFinding{.status = VendorStatus::supported}},
    {.name = "Intel",
     .path = "/Library/Intel",
     .status = ArchitectureStatus::intelOnly,
     .bundleIdentifier = "com.example.bundle"},
    {.name = "Native",
     .path = "/Library/Native",
     .status = ArchitectureStatus::appleSilicon,
     .bundleIdentifier = "com.example.bundle",
     .kind = EntryKind::audioUnit},
    {.name = "Mixed",
     .path = "/Library/Mixed",
     .status = ArchitectureStatus::universal,
     .components = {"Contents/x86"},
     .bundleIdentifier = "com.example.bundle",
     .vendorFinding = VendorFinding{.status = VendorStatus::supported},
     .kind = EntryKind::vst3},
};

TEST(ResultFilter, CategoryAttentionAndWarnings)
{
    struct Case {
        // A plain number, so that rows can hold values no page sets, such as 7 and -1; both select
        // the extensions, as 2 does.
        int entryFilter;
        bool attentionOnly;
        bool warningsOnly;
        std::vector<std::size_t> rows;
    };
    // The two flags combine as "and". Among the extensions, entry 2 only needs attention and entry
    // 3 only has a warning, so asking for both leaves nothing; among the applications, entry 1
    // meets both.
    const Case cases[] = {
        {0, false, false, {0, 1, 2, 3}}, {1, false, false, {0, 1}},  {2, false, false, {2, 3}},
        {7, false, false, {2, 3}},       {-1, false, false, {2, 3}}, {0, true, false, {1, 2}},
        {1, true, false, {1}},           {2, true, false, {2}},      {0, false, true, {1, 3}},
        {2, false, true, {3}},           {1, true, true, {1}},       {2, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entryFilter=" << c.entryFilter << " attentionOnly=" << c.attentionOnly
                                        << " warningsOnly=" << c.warningsOnly);
        const ResultFilter filter{EntryCategory{c.entryFilter}, c.attentionOnly, c.warningsOnly, ""};
        // The expected rows are positions in kEntries, not in the shortened list.
        EXPECT_EQ(filteredRows(kEntries, filter), c.rows);
        // The counts never follow the filter.
        EXPECT_EQ(countResults(kEntries), (ResultCounts{4, 2, 2, 2, 2}));
    }
}

TEST(ResultFilter, Search)
{
    const std::vector<AppResult> entries = {
        {.name = "Logic Pro",
         .path = "/Applications/Logic.app",
         .status = ArchitectureStatus::appleSilicon,
         .bundleIdentifier = "com.example.bundle"},
        {.name = "Über Tool",
         .path = "/Applications/Uber.app",
         .status = ArchitectureStatus::appleSilicon,
         .bundleIdentifier = "com.example.bundle"},
        {.name = "Cafe",
         .path = "/Applications/Cafe.app",
         .status = ArchitectureStatus::appleSilicon,
         .bundleIdentifier = "com.example.bundle"},
        {.name = "NoBlank",
         .path = "/Applications/Vendor Folder/NoBlank.app",
         .status = ArchitectureStatus::appleSilicon,
         .bundleIdentifier = "com.example.bundle"},
    };
    struct Case {
        std::string_view name;
        std::string search;
        std::vector<std::size_t> rows;
    };
    // Case is folded beyond ASCII, but accents are kept, so "uber tool" misses "Über Tool", and
    // the path Uber.app does not contain the whole text either. A single blank finds entry 3 only
    // through "Vendor Folder" in its path, while entry 2 has no blank in name or path.
    const Case cases[] = {
        {"empty search lists everything", "", {0, 1, 2, 3}},
        {"case is ignored", "LOGIC pro", {0}},
        {"an umlaut is not dropped", "uber tool", {}},
        {"an umlaut in another case", "üBER", {1}},
        {"an accent counts", "café", {}},
        {"path only", "vendor folder", {3}},
        {"bundle identifier is not searched", "com.example", {}},
        {"one blank, not trimmed", " ", {0, 1, 3}},
        {"nothing matches", "zzz", {}},
    };
    SearchSignatures signatures;
    // The signatures must be built from the same entries before they are passed to the filter
    // below.
    signatures.update(entries);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filteredRows(entries, {EntryCategory::all, false, false, c.search}), c.rows);
        // Same query with signatures: they may speed up the search but must give the same rows.
        EXPECT_EQ(filteredRows(entries, {EntryCategory::all, false, false, c.search}, &signatures), c.rows);
    }
    EXPECT_NE(signatures.find("Über Tool"), nullptr);
    EXPECT_EQ(signatures.find("Logic Pro"), nullptr) << "plain ASCII needs no signature";
    // An update replaces the known texts instead of adding to them, so an empty list leaves
    // nothing to find.
    signatures.update({});
    EXPECT_EQ(signatures.find("Über Tool"), nullptr) << "texts that left the list are dropped";
}

TEST(ResultFilter, Pages)
{
    // Attention and search start out set, to show which of them selecting a page leaves alone.
    ResultFilter filter{EntryCategory::applications, true, false, "x"};
    struct Case {
        ResultPage page;
        int entryFilter;
        bool warningsOnly;
        std::string_view title;
    };
    const Case cases[] = {
        {ResultPage::warnings, 0, true, "Warnungen"},
        {ResultPage::applications, 1, false, "Programme"},
        {ResultPage::extensions, 2, false, "Erweiterungen"},
        {ResultPage::all, 0, false, "Alle Einträge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title));
        // Set again for each page, since the previous selection cleared it.
        filter.search = "typed";
        selectPage(filter, c.page);
        // Selecting a page sets category and warning flag and empties the search, but the
        // attention flag keeps its value.
        EXPECT_EQ(filter, (ResultFilter{EntryCategory{c.entryFilter}, true, c.warningsOnly, ""}));
        // The page is recognized although attentionOnly is set, so that flag plays no part in the
        // match.
        EXPECT_EQ(selectedPage(filter), c.page);
        EXPECT_EQ(tableTitle(filter), c.title);
        EXPECT_EQ(pageTitle(c.page), c.title);
    }
    // A category that no page sets lists the extensions but selects no row; the table says "Alle Einträge".
    const ResultFilter noPage{EntryCategory{5}, false, false, ""};
    // Without a matching page the answer is no value, not a default page.
    EXPECT_EQ(selectedPage(noPage), std::nullopt);
    EXPECT_EQ(tableTitle(noPage), "Alle Einträge");
}

TEST(ResultFilter, EmptyList)
{
    EXPECT_TRUE(filteredRows({}, {}).empty());
    EXPECT_EQ(countResults({}), ResultCounts{});
    // Walks the full list of pages, so a page added there is checked for a zero count as well.
    for (const ResultPage page : kAllResultPages) {
        EXPECT_EQ(ResultCounts{}.onPage(page), 0u);
    }
}

} // namespace
