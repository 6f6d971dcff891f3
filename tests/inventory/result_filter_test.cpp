#include <gtest/gtest.h>

#include "inventory/result_filter.h"
#include "inventory/status_text.h"

namespace {

AppResult entry(std::string name, EntryKind kind, std::string_view status, std::optional<VendorStatus> vendor = {},
                std::vector<std::string> components = {})
{
    AppResult app;
    app.name = name;
    app.path = "/Library/" + name;
    app.status = std::string(status);
    app.components = std::move(components);
    app.bundleIdentifier = "com.example.bundle";
    app.kind = kind;
    if (vendor) {
        app.vendorFinding = VendorFinding();
        app.vendorFinding->status = *vendor;
    }
    return app;
}

// Four entries that tell the three flag tests apart: a native application confirmed by its vendor (no attention,
// no warning), an Intel-only application (both), a native extension nobody checked (attention only) and a
// universal extension its vendor confirmed that carries Intel components (warning only).
const std::vector<AppResult> kEntries = {
    entry("Confirmed", EntryKind::application, StatusText::kAppleSilicon, VendorStatus::supported),
    entry("Intel", EntryKind::application, StatusText::kIntelOnly),
    entry("Native", EntryKind::audioUnit, StatusText::kAppleSilicon),
    entry("Mixed", EntryKind::vst3, StatusText::kUniversal, VendorStatus::supported, {"Contents/x86"}),
};

TEST(ResultFilter, CategoryAttentionAndWarnings)
{
    struct Case {
        int entryFilter;
        bool attentionOnly;
        bool warningsOnly;
        std::vector<std::size_t> rows;
    };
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
        EXPECT_EQ(filteredRows(kEntries, filter), c.rows);
        // The counts never follow the filter.
        EXPECT_EQ(countResults(kEntries), (ResultCounts{4, 2, 2, 2, 2}));
    }
}

TEST(ResultFilter, Search)
{
    std::vector<AppResult> entries = {
        entry("Logic Pro", EntryKind::application, StatusText::kAppleSilicon),
        entry("Über Tool", EntryKind::application, StatusText::kAppleSilicon),
        entry("Cafe", EntryKind::application, StatusText::kAppleSilicon),
        entry("NoBlank", EntryKind::application, StatusText::kAppleSilicon),
    };
    entries[3].path = "/Applications/Vendor Folder/NoBlank.app";
    entries[0].path = "/Applications/Logic.app";
    entries[1].path = "/Applications/Uber.app";
    entries[2].path = "/Applications/Cafe.app";
    struct Case {
        std::string_view name;
        std::string search;
        std::vector<std::size_t> rows;
    };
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
    signatures.update(entries);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filteredRows(entries, {EntryCategory::all, false, false, c.search}), c.rows);
        EXPECT_EQ(filteredRows(entries, {EntryCategory::all, false, false, c.search}, &signatures), c.rows);
    }
    EXPECT_NE(signatures.find("Über Tool"), nullptr);
    EXPECT_EQ(signatures.find("Logic Pro"), nullptr) << "plain ASCII needs no signature";
    signatures.update({});
    EXPECT_EQ(signatures.find("Über Tool"), nullptr) << "texts that left the list are dropped";
}

TEST(ResultFilter, Pages)
{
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
        filter.search = "typed";
        selectPage(filter, c.page);
        EXPECT_EQ(filter, (ResultFilter{EntryCategory{c.entryFilter}, true, c.warningsOnly, ""}));
        EXPECT_EQ(selectedPage(filter), c.page);
        EXPECT_EQ(tableTitle(filter), c.title);
        EXPECT_EQ(pageTitle(c.page), c.title);
    }
    // A category that no page sets lists the extensions but selects no row; the table says "Alle Einträge".
    const ResultFilter noPage{EntryCategory{5}, false, false, ""};
    EXPECT_EQ(selectedPage(noPage), std::nullopt);
    EXPECT_EQ(tableTitle(noPage), "Alle Einträge");
}

TEST(ResultFilter, EmptyList)
{
    EXPECT_TRUE(filteredRows({}, {}).empty());
    EXPECT_EQ(countResults({}), ResultCounts{});
    for (const ResultPage page : kAllResultPages) {
        EXPECT_EQ(ResultCounts{}.onPage(page), 0u);
    }
}

} // namespace
