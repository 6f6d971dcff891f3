#include <gtest/gtest.h>

#include "inventory/app_result.h"
#include "inventory/scan_progress.h"
#include "inventory/status_text.h"

namespace {

AppResult entry(std::string_view status, EntryKind kind, std::vector<std::string> components = {},
                std::optional<VendorStatus> finding = std::nullopt)
{
    AppResult app{"Foo", "1.0", "/Applications/Foo.app", std::string(status), std::move(components), "x86_64", "",
                  {},    kind};
    if (finding) {
        app.vendorFinding = VendorFinding{*finding, "https://example.com", {}, "", ""};
    }
    return app;
}

struct VerdictCase {
    std::string_view name;
    AppResult app;
    bool hasWarning;
    bool needsAttention;
    std::string_view assessment;
};

TEST(AppResultVerdicts, Table)
{
    using enum EntryKind;
    using enum VendorStatus;
    const VerdictCase cases[] = {
        {"application with Intel components, unchecked", entry(StatusText::kIntelComponents, application, {"a/b"}),
         false, true, "Nicht geprüft"},
        {"application with Intel components, reviewed",
         entry(StatusText::kIntelComponents, application, {"a/b"}, review), false, true, "Aussage manuell prüfen"},
        {"plug-in with Intel components", entry(StatusText::kIntelComponents, plugin, {"a/b"}), true, true,
         "Intel-Komponenten-Risiko"},
        {"Intel-only kernel extension", entry(StatusText::kIntelOnly, kernelExtension), true, true,
         "Intel-Treiber-Risiko"},
        {"Intel-only DriverKit driver", entry(StatusText::kIntelOnly, driver), true, true, "Intel-Treiber-Risiko"},
        {"Intel-only system extension", entry(StatusText::kIntelOnly, systemExtension), true, true,
         "Intel-/Rosetta-Risiko"},
        {"Intel-only application", entry(StatusText::kIntelOnly, application), true, true, "Intel-/Rosetta-Risiko"},
        {"finding incompatible comes first", entry(StatusText::kIntelOnly, driver, {}, incompatible), true, true,
         "Läuft nicht (Textfund)"},
        {"Intel-only keeps its warning when supported", entry(StatusText::kIntelOnly, application, {}, supported), true,
         true, "Intel-/Rosetta-Risiko"},
        {"universal incompatible has a warning", entry(StatusText::kUniversal, application, {}, incompatible), true,
         true, "Läuft nicht (Textfund)"},
        {"universal unchecked", entry(StatusText::kUniversal, application), false, true, "Nicht geprüft"},
        {"universal reviewed", entry(StatusText::kUniversal, application, {}, review), false, true,
         "Aussage manuell prüfen"},
        {"universal supported", entry(StatusText::kUniversal, application, {}, supported), false, false,
         "Textfund: kompatibel"},
        {"apple silicon supported", entry(StatusText::kAppleSilicon, vst3, {}, supported), false, false,
         "Textfund: kompatibel"},
        {"apple silicon unsupported", entry(StatusText::kAppleSilicon, vst3, {}, unsupported), false, true,
         "Textfund: nicht unterstützt"},
        {"unclear supported still needs attention", entry(StatusText::kUnclear, application, {}, supported), false,
         true, "Textfund: kompatibel"},
        {"other architecture supported", entry(StatusText::kOtherArchitecture, plugin, {}, supported), false, true,
         "Textfund: kompatibel"},
        {"browser manual check", entry(StatusText::kBrowserManual, browser, {}, noSource), false, true,
         "Keine Quelle hinterlegt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.app.hasWarning(), c.hasWarning);
        EXPECT_EQ(c.app.needsAttention(), c.needsAttention);
        EXPECT_EQ(c.app.assessment(), c.assessment);
    }
}

TEST(AppResultVerdicts, FollowFieldChanges)
{
    AppResult app = entry(StatusText::kUniversal, EntryKind::application);
    EXPECT_TRUE(app.needsAttention());
    app.vendorFinding = VendorFinding{VendorStatus::supported, "", {}, "", ""};
    EXPECT_FALSE(app.needsAttention());
    app.kind = EntryKind::plugin;
    app.components = {"x"};
    EXPECT_EQ(app.assessment(), "Intel-Komponenten-Risiko");
}

TEST(EntryKind, DisplayTextsRoundTripInDeclarationOrder)
{
    const char* expected[] = {"Programm",
                              "Audio Unit",
                              "VST",
                              "VST3",
                              "AAX",
                              "OFX",
                              "App-Erweiterung",
                              "Systemerweiterung",
                              "DriverKit-Treiber",
                              "Kernel-Erweiterung",
                              "Quick-Look-Plugin",
                              "Spotlight-Plugin",
                              "Einstellungsmodul",
                              "Plugin / Bundle",
                              "Browser-Erweiterung",
                              "Scripting Addition",
                              "Bildschirmschoner",
                              "Native Bibliothek"};
    ASSERT_EQ(kAllEntryKinds.size(), std::size(expected));
    for (std::size_t i = 0; i < kAllEntryKinds.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kAllEntryKinds[i]), i);
        EXPECT_EQ(rawValue(kAllEntryKinds[i]), expected[i]);
        EXPECT_EQ(entryKindFromRawValue(expected[i]), kAllEntryKinds[i]);
    }
    EXPECT_EQ(entryKindFromRawValue("vst3"), std::nullopt);
    EXPECT_EQ(entryKindFromRawValue("VST3 "), std::nullopt);
    EXPECT_EQ(entryKindFromRawValue("VST3"), EntryKind::vst3);
    for (EntryKind kind : kAllEntryKinds) {
        EXPECT_EQ(isDriver(kind), kind == EntryKind::driver || kind == EntryKind::kernelExtension) << rawValue(kind);
    }
}

TEST(ScanProgress, FreshSnapshot)
{
    const ScanProgress progress;
    EXPECT_EQ(progress.appName, "Programme und Plugins suchen");
    EXPECT_TRUE(progress.path.empty());
    EXPECT_TRUE(progress.completedResults.empty());
    EXPECT_EQ(progress.completedApps, 0);
    EXPECT_EQ(progress.checkedFiles, 0);
    EXPECT_EQ(progress.visitedItems, 0);
    EXPECT_FALSE(progress.isPaused);
}

} // namespace
