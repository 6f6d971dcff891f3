/*
 * Checks the verdicts an AppResult draws from its fields, the display texts of two enums and the
 * values of a fresh ScanProgress. The verdict table sets entry kind, architecture status and
 * vendor finding, then compares warning, attention and assessment text; a second test changes one
 * object step by step to show that the answers follow its current fields. The enum tests hold
 * order and wording fixed and convert each text there and back. The tests share no state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "inventory/app_result.h"
#include "inventory/scan_progress.h"

namespace {

// One row: an entry and the three answers expected of it. Warning and attention are listed apart
// because they differ: a universal application without a finding needs attention but has no
// warning. The string views point at literals, which outlive the table.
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
    using enum ArchitectureStatus;
    // The rows fix an order of precedence for the assessment. An incompatible finding wins even
    // over an Intel-only driver; next come the Intel risks, which a supported finding does not
    // lift; after that the finding's own text decides. Having no finding gives "Nicht geprüft",
    // which is not the same as a finding with noSource. Intel components are a risk for a plug-in
    // but not for an application. Attention is off in just two rows: universal and Apple Silicon,
    // both with a supported finding.
    const VerdictCase cases[] = {
        {"application with Intel components, unchecked",
         AppResult{.status = intelComponents, .components = {"a/b"}, .kind = application}, false, true,
         "Nicht geprüft"},
        {"application with Intel components, reviewed",
         AppResult{.status = intelComponents,
                   .components = {"a/b"},
                   .vendorFinding = VendorFinding{.status = review},
                   .kind = application},
         false, true, "Aussage manuell prüfen"},
        {"plug-in with Intel components", AppResult{.status = intelComponents, .components = {"a/b"}, .kind = plugin},
         true, true, "Intel-Komponenten-Risiko"},
        {"Intel-only kernel extension", AppResult{.status = intelOnly, .kind = kernelExtension}, true, true,
         "Intel-Treiber-Risiko"},
        {"Intel-only DriverKit driver", AppResult{.status = intelOnly, .kind = driver}, true, true,
         "Intel-Treiber-Risiko"},
        {"Intel-only system extension", AppResult{.status = intelOnly, .kind = systemExtension}, true, true,
         "Intel-/Rosetta-Risiko"},
        {"Intel-only application", AppResult{.status = intelOnly, .kind = application}, true, true,
         "Intel-/Rosetta-Risiko"},
        {"finding incompatible comes first",
         AppResult{.status = intelOnly, .vendorFinding = VendorFinding{.status = incompatible}, .kind = driver}, true,
         true, "Läuft nicht (Textfund)"},
        {"Intel-only keeps its warning when supported",
         AppResult{.status = intelOnly, .vendorFinding = VendorFinding{.status = supported}, .kind = application}, true,
         true, "Intel-/Rosetta-Risiko"},
        {"universal incompatible has a warning",
         AppResult{.status = universal, .vendorFinding = VendorFinding{.status = incompatible}, .kind = application},
         true, true, "Läuft nicht (Textfund)"},
        {"universal unchecked", AppResult{.status = universal, .kind = application}, false, true, "Nicht geprüft"},
        {"universal reviewed",
         AppResult{.status = universal, .vendorFinding = VendorFinding{.status = review}, .kind = application}, false,
         true, "Aussage manuell prüfen"},
        {"universal supported",
         AppResult{.status = universal, .vendorFinding = VendorFinding{.status = supported}, .kind = application},
         false, false, "Textfund: kompatibel"},
        {"apple silicon supported",
         AppResult{.status = appleSilicon, .vendorFinding = VendorFinding{.status = supported}, .kind = vst3}, false,
         false, "Textfund: kompatibel"},
        {"apple silicon unsupported",
         AppResult{.status = appleSilicon, .vendorFinding = VendorFinding{.status = unsupported}, .kind = vst3}, false,
         true, "Textfund: nicht unterstützt"},
        {"unclear supported still needs attention",
         AppResult{.status = unclear, .vendorFinding = VendorFinding{.status = supported}, .kind = application}, false,
         true, "Textfund: kompatibel"},
        {"other architecture supported",
         AppResult{.status = otherArchitecture, .vendorFinding = VendorFinding{.status = supported}, .kind = plugin},
         false, true, "Textfund: kompatibel"},
        {"browser manual check",
         AppResult{.status = browserManual, .vendorFinding = VendorFinding{.status = noSource}, .kind = browser}, false,
         true, "Keine Quelle hinterlegt"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message. The checks below are EXPECT, so one wrong answer
        // does not hide the rows after it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.app.hasWarning(), c.hasWarning);
        EXPECT_EQ(c.app.needsAttention(), c.needsAttention);
        EXPECT_EQ(c.app.assessment(), c.assessment);
    }
}

TEST(AppResultVerdicts, FollowFieldChanges)
{
    // Universal but without a finding, so it needs attention until the supported finding is set
    // below.
    AppResult app{.status = ArchitectureStatus::universal, .kind = EntryKind::application};
    EXPECT_TRUE(app.needsAttention());
    app.vendorFinding = VendorFinding{.status = VendorStatus::supported};
    EXPECT_FALSE(app.needsAttention());
    app.kind = EntryKind::plugin;
    // The status is still universal and the finding still supported. A plug-in with a component
    // listed is enough for the Intel risk, without the status intelComponents.
    app.components = {"x"};
    EXPECT_EQ(app.assessment(), "Intel-Komponenten-Risiko");
}

TEST(EntryKind, DisplayTextsRoundTripInDeclarationOrder)
{
    // The position in this list is the link to the enum: entry 3, "VST3", has to be the text of
    // the enumerator with the value 3. A new kind needs its text at the same place here.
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
    // ASSERT and not EXPECT: the loop runs over kAllEntryKinds and would read past the end of
    // `expected` if that list were the longer one.
    ASSERT_EQ(kAllEntryKinds.size(), std::size(expected));
    for (std::size_t i = 0; i < kAllEntryKinds.size(); ++i) {
        // Each value has to equal its place in the list, so values start at 0 without gaps; moving
        // or inserting an enumerator in only one of the two places fails here.
        EXPECT_EQ(static_cast<std::size_t>(kAllEntryKinds[i]), i);
        EXPECT_EQ(rawValue(kAllEntryKinds[i]), expected[i]);
        EXPECT_EQ(entryKindFromRawValue(expected[i]), kAllEntryKinds[i]);
    }
    // The lookup is exact: other case or a trailing blank finds nothing and gives nullopt, not a
    // nearest match or a default kind.
    EXPECT_EQ(entryKindFromRawValue("vst3"), std::nullopt);
    EXPECT_EQ(entryKindFromRawValue("VST3 "), std::nullopt);
    EXPECT_EQ(entryKindFromRawValue("VST3"), EntryKind::vst3);
    for (EntryKind kind : kAllEntryKinds) {
        // Runs over every kind, so a system extension is also shown not to count as a driver. This
        // fits the verdict table, where it gets the Rosetta text and not the driver text.
        EXPECT_EQ(isDriver(kind), kind == EntryKind::driver || kind == EntryKind::kernelExtension) << rawValue(kind);
    }
}

TEST(ArchitectureStatus, DisplayTextsRoundTripInDeclarationOrder)
{
    // Listed in enum order, as for the entry kinds, with one text for each of the seven statuses.
    const char* expected[] = {"Nur Intel",          "Universal", "Apple Silicon",          "Intel-Komponenten",
                              "Andere Architektur", "Unklar",    "Browser: manuell prüfen"};
    // Stops the test on a different count, before the loop can index beyond `expected`.
    ASSERT_EQ(kAllArchitectureStatuses.size(), std::size(expected));
    for (std::size_t i = 0; i < kAllArchitectureStatuses.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kAllArchitectureStatuses[i]), i);
        EXPECT_EQ(rawValue(kAllArchitectureStatuses[i]), expected[i]);
        EXPECT_EQ(architectureStatusFromRawValue(expected[i]), kAllArchitectureStatuses[i]);
    }
    EXPECT_EQ(architectureStatusFromRawValue("unklar"), std::nullopt);
    EXPECT_EQ(architectureStatusFromRawValue("Unklar "), std::nullopt);
    // An empty text is unknown as well; it does not fall back to "Unklar".
    EXPECT_EQ(architectureStatusFromRawValue(""), std::nullopt);
}

TEST(ScanProgress, FreshSnapshot)
{
    // Default construction alone has to give a snapshot that can be shown: appName already holds a
    // text about searching, while path and results are empty and the counters stand at zero.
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
