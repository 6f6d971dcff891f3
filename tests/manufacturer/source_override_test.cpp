#include <gtest/gtest.h>

#include "manufacturer/source_override.h"
#include "tests/support/memory_preferences.h"

namespace {

AppResult entry(std::string path, std::string bundleIdentifier, bool checked = true)
{
    AppResult app{.name = "X", .path = std::move(path), .bundleIdentifier = std::move(bundleIdentifier)};
    if (checked) {
        app.vendorFinding =
            VendorFinding{.status = VendorStatus::noStatement, .source = "https://a.example", .note = "n"};
    }
    return app;
}

TEST(ManufacturerPreferences, RoundTripUnderTheVersionedKey)
{
    MemoryPreferences store;
    EXPECT_TRUE(ManufacturerPreferences::loadSources(store).empty());
    const SourceOverrides overrides = {{"com.example.a", " https://a.example "}, {"/x/B.app", "not an address"}};
    ASSERT_TRUE(ManufacturerPreferences::saveSources(store, overrides));
    EXPECT_EQ(store.values.at("manufacturerSourceOverrides.v1"), overrides);
    EXPECT_EQ(ManufacturerPreferences::loadSources(store), overrides);
}

TEST(SourceOverride, SavingClearsTheFindingsOfEveryEntrySharingTheKey)
{
    MemoryPreferences store;
    SourceOverrides overrides = {{"org.other", "https://other.example"}};
    ASSERT_TRUE(ManufacturerPreferences::saveSources(store, overrides)); // as the window read them
    std::vector<AppResult> results = {entry("/a/One.app", "com.example.shared"),
                                      entry("/c/Three.app", "com.example.other"),
                                      entry("/b/Two.app", "com.example.shared"), entry("/d/Four.app", ""),
                                      entry("/e/Five.app", "com.example.shared", false)};
    const SourceOverrideSave save =
        setSourceOverride(results[0], "https://vendor.example/status", overrides, results, store);
    // Five shares the key but had no finding: its row did not change and is not announced.
    EXPECT_EQ(save, (SourceOverrideSave{.stored = true, .clearedRows = {0, 2}}));

    const SourceOverrides expected = {{"com.example.shared", "https://vendor.example/status"},
                                      {"org.other", "https://other.example"}};
    EXPECT_EQ(overrides, expected);
    EXPECT_EQ(ManufacturerPreferences::loadSources(store), expected);
    EXPECT_FALSE(results[0].vendorFinding);
    EXPECT_TRUE(results[1].vendorFinding);
    EXPECT_FALSE(results[2].vendorFinding);
    EXPECT_TRUE(results[3].vendorFinding);
}

TEST(SourceOverride, RemovingByPathKey)
{
    MemoryPreferences store;
    std::vector<AppResult> results = {entry("/d/Four.app", ""), entry("/e/Five.app", "")};
    SourceOverrides overrides = {{"/d/Four.app", "https://four.example"}, {"/e/Five.app", "https://five.example"}};
    ASSERT_TRUE(ManufacturerPreferences::saveSources(store, overrides));
    ASSERT_EQ(setSourceOverride(results[0], std::nullopt, overrides, results, store).clearedRows,
              std::vector<std::size_t>{0});
    EXPECT_EQ(overrides, (SourceOverrides{{"/e/Five.app", "https://five.example"}}));
    EXPECT_EQ(ManufacturerPreferences::loadSources(store), overrides);
    EXPECT_FALSE(results[0].vendorFinding);
    EXPECT_TRUE(results[1].vendorFinding);
}

TEST(SourceOverride, AFailedWriteIsReportedButTheSessionKeepsTheAssignment)
{
    MemoryPreferences store;
    store.writable = false;
    std::vector<AppResult> results = {entry("/a/One.app", "com.example.a")};
    SourceOverrides overrides;
    EXPECT_EQ(setSourceOverride(results[0], "https://a.example", overrides, results, store),
              (SourceOverrideSave{.stored = false, .clearedRows = {0}}));
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(overrides.at("com.example.a"), "https://a.example");
    EXPECT_FALSE(results[0].vendorFinding);
}

TEST(SourceOverride, EditorText)
{
    const SourceOverrides overrides = {{"com.example.a", "https://stored.example  "}};
    AppResult zoom = entry("/z.app", "us.zoom.xos");
    EXPECT_EQ(sourceEditorText(entry("/a.app", "com.example.a"), overrides), "https://stored.example  ");
    EXPECT_EQ(sourceEditorText(zoom, overrides),
              "https://support.zoom.com/hc/en/article?id=zm_kb&sysparm_article=KB0060748");
    EXPECT_EQ(sourceEditorText(entry("/b.app", "com.example.b"), overrides), "");
}

} // namespace
