// The details of one entry as the pane shows them: the advice flags by kind and verdict, and the vendor part by
// source and finding, computed from plain records without a window.
#include <chrono>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QSignalSpy>

#include "tests/workspace/workspace_fixture.h"
#include "workspace/entry_details.h"

namespace {

constexpr const char* kToolPath = "/Applications/Tool.app";

// Another window or kelvara-cli assigns a page while this window is open: the details name it once the entry is
// shown again, and the editor offers it.
TEST_F(WorkspaceTest, DetailsPickUpAnAssignmentStoredElsewhere)
{
    application("Editor", "com.example.editor");
    Workspace& shown = workspace();
    ASSERT_TRUE(scanned(shown));
    const QString entry = QString::fromStdString(shown.results().front().path);
    shown.setSelection(entry);
    EXPECT_FALSE(shown.entryDetails()->hasSource());

    // Written straight into the store, past saveSourceOverride(), so no call on the workspace
    // announces it. The inner key has to be the bundle identifier given to application() above.
    m_store.values[std::string(ManufacturerPreferences::kSourceOverridesKey)] = {
        {"com.example.editor", "https://elsewhere.example/mac"}};
    // The empty selection in between makes the second call a change of selection rather than the
    // same path set twice.
    shown.setSelection(QString());
    shown.setSelection(entry);
    EXPECT_TRUE(shown.entryDetails()->hasSource());
    shown.setEditingSource(true);
    EXPECT_EQ(shown.sourceEditorText(), QStringLiteral("https://elsewhere.example/mac"));
}

} // namespace

// Each row is a record with the flags it must raise. The browser flag follows the kind whatever
// the verdict, but Rosetta advice needs an Intel-only verdict on an application or browser: the
// Intel-only driver and kernel extension get none, nor does an application that merely contains
// Intel components.
TEST(EntryDetails, AdviceByKindVerdictAndComponents)
{
    struct Case {
        AppResult app;
        bool browser, driver, extension, rosetta;
        const char* components;
    };
    // The kernel extension raises two flags at once, driver and extension, while the driver raises
    // only its own and the VST only the extension one. The label counts the components list, so a,
    // b and c give 3.
    const Case cases[] = {
        {{.path = kToolPath, .status = ArchitectureStatus::intelOnly, .kind = EntryKind::application},
         false,
         false,
         false,
         true,
         ""},
        {{.path = kToolPath, .status = ArchitectureStatus::intelOnly, .kind = EntryKind::driver},
         false,
         true,
         false,
         false,
         ""},
        {{.path = kToolPath,
          .status = ArchitectureStatus::intelOnly,
          .components = {"a"},
          .kind = EntryKind::kernelExtension},
         false,
         true,
         true,
         false,
         "1 Intel-Komponenten – können optional oder unbenutzt sein"},
        {{.path = kToolPath, .status = ArchitectureStatus::appleSilicon, .kind = EntryKind::browser},
         true,
         false,
         false,
         false,
         ""},
        {{.path = kToolPath, .status = ArchitectureStatus::intelOnly, .kind = EntryKind::browser},
         true,
         false,
         false,
         true,
         ""},
        {{.path = kToolPath,
          .status = ArchitectureStatus::intelComponents,
          .components = {"a", "b", "c"},
          .kind = EntryKind::application},
         false,
         false,
         false,
         false,
         "3 Intel-Komponenten – können optional oder unbenutzt sein"},
        {{.path = kToolPath,
          .status = ArchitectureStatus::intelComponents,
          .components = {"a"},
          .kind = EntryKind::vst},
         false,
         false,
         true,
         false,
         "1 Intel-Komponenten – können optional oder unbenutzt sein"},
    };
    // Reused for all rows so that each show() must also clear what the previous row set: the
    // kernel extension leaves a label and two flags behind, and the browser after it expects an
    // empty label and both flags down.
    EntryDetails details;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.app.kind)) + " " + std::string(rawValue(c.app.status)));
        details.show(&c.app, std::nullopt);
        EXPECT_EQ(details.browserAdvice(), c.browser);
        EXPECT_EQ(details.driverAdvice(), c.driver);
        EXPECT_EQ(details.extensionAdvice(), c.extension);
        EXPECT_EQ(details.rosettaAdvice(), c.rosetta);
        EXPECT_EQ(details.componentsLabel(), QString::fromUtf8(c.components));
    }
    // The object still shows the last row, so these two checks hold only while the VST with its
    // single component ends the table.
    EXPECT_EQ(details.components(), QStringLiteral("a"));
    EXPECT_EQ(details.location(), QStringLiteral("VST · /Applications/Tool.app"));
}

// Takes one record through three states: no source, a source not yet fetched, and a source with a
// finding. findingMissingText() tells them apart, with its own text for the first two and an empty
// one for the third.
TEST(EntryDetails, VendorPartBySourceAndFinding)
{
    using namespace std::chrono_literals;
    AppResult app{.name = "Tool", .version = "1.2", .path = kToolPath, .status = ArchitectureStatus::universal};
    EntryDetails details;
    details.show(&app, std::nullopt);
    EXPECT_FALSE(details.hasSource());
    EXPECT_EQ(details.findingMissingText(), QStringLiteral("Keine Herstellerquelle hinterlegt. Über „Quelle ändern“ "
                                                           "eine offizielle Support-Seite ergänzen."));

    struct SourceCase {
        VendorSource source;
        const char* label;
        const char* link;
    };
    // The third value picks the label, true for the user's own assignment. The link shows only the
    // host in lower case, so Vendor.Example becomes vendor.example, while support-page has no host
    // and gets a fixed text. sourceUrl() must still return the address as written.
    const SourceCase sources[] = {
        {{"https://Vendor.Example/support", {}, true}, "Eigene Quellenzuordnung:", "vendor.example"},
        {{"https://helpx.example/page", {}, false}, "Hinterlegte Herstellerquelle:", "helpx.example"},
        {{"support-page", {}, false}, "Hinterlegte Herstellerquelle:", "Quelle öffnen"},
    };
    for (const SourceCase& c : sources) {
        details.show(&app, c.source);
        EXPECT_EQ(details.sourceLabel(), QString::fromUtf8(c.label));
        EXPECT_EQ(details.sourceLinkText(), QString::fromUtf8(c.link));
        EXPECT_EQ(details.sourceUrl(), QString::fromStdString(c.source.url));
        EXPECT_EQ(details.findingMissingText(),
                  QStringLiteral("Noch nicht online geprüft. Der Abruf erfolgt erst per Klick."));
    }

    const auto checkedAt = std::chrono::system_clock::time_point(1'765'000'000s);
    app.vendorFinding = VendorFinding{.status = VendorStatus::incompatible,
                                      .source = "https://vendor.example",
                                      .checkedAt = checkedAt,
                                      .note = "Note."};
    details.show(&app, sources[0].source);
    EXPECT_TRUE(details.findingIncompatible());
    EXPECT_EQ(details.findingMissingText(), QString());
    EXPECT_EQ(details.findingStatus(), QStringLiteral("Textfund: läuft nicht"));
    EXPECT_EQ(details.evidence(), QString());
}

// The user's locale's numeric date with a four-digit year and its short time, in local time.
TEST(EntryDetails, FetchTimeAsTheLocaleWritesANumericDate)
{
    // The default locale is shared by the whole process, so it is kept here and put back at the
    // end. The check in the loop is an EXPECT because an ASSERT would return before the restore
    // and leave later tests in another locale.
    const QLocale saved;
    AppResult app{.name = "Tool", .version = "1.2", .path = kToolPath, .status = ArchitectureStatus::universal};
    // Built from local time, so the text reads 07:08 in whatever time zone the test runs. Day 6
    // and month 5 differ to show their order, and the 11 seconds appear only in the last row.
    const QDateTime fetched(QDate(2025, 5, 6), QTime(7, 8, 11), Qt::LocalTime);
    app.vendorFinding = VendorFinding{
        .status = VendorStatus::supported,
        .source = "https://a.example",
        .checkedAt = std::chrono::system_clock::time_point(std::chrono::milliseconds(fetched.toMSecsSinceEpoch())),
        .evidence = "",
        .note = ""};
    const struct {
        QLocale locale;
        const char* text;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "Abgerufen: 6.5.2025, 07:08"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Abgerufen: 5/6/2025, 7:08 AM"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "Abgerufen: 06/05/2025, 07:08"},
        {QLocale(QLocale::French, QLocale::France), "Abgerufen: 06/05/2025, 07:08"},
        // The POSIX locale: ICU's numeric date for it, Qt's short time with seconds.
        {QLocale::c(), "Abgerufen: 5/6/2025, 07:08:11"},
    };
    for (const auto& c : cases) {
        // The locale is set before show(), and each row gets a new object, so no text made under
        // the previous locale can carry over.
        QLocale::setDefault(c.locale);
        EntryDetails details;
        details.show(&app, std::nullopt);
        EXPECT_EQ(details.checkedAtText(), QString::fromUtf8(c.text)) << c.locale.name().toStdString();
    }
    QLocale::setDefault(saved);
}

// The spy's count runs on through the test: 0 after showing nothing on an empty object, 1 after
// the same record twice, 2 after its version changes, 3 once it is taken away.
TEST(EntryDetails, AnnouncesOnlyRealChanges)
{
    AppResult app{.name = "Tool", .version = "1.2", .path = kToolPath, .status = ArchitectureStatus::universal};
    EntryDetails details;
    QSignalSpy changed(&details, &EntryDetails::changed);
    details.show(nullptr, std::nullopt);
    EXPECT_EQ(changed.count(), 0);
    details.show(&app, std::nullopt);
    details.show(&app, std::nullopt);
    EXPECT_EQ(changed.count(), 1);
    // Same address, new content: comparing pointers alone would miss this change.
    app.version = "1.3";
    details.show(&app, std::nullopt);
    EXPECT_EQ(changed.count(), 2);
    // A source without an entry does not count: hasSource() is false although one is passed.
    details.show(nullptr, VendorSource{"https://a.example", {}, true});
    EXPECT_FALSE(details.present());
    EXPECT_FALSE(details.hasSource());
    EXPECT_EQ(changed.count(), 3);
}

// The workspace's details follow its selection, a finding written to the selected entry and the assignment that
// picks its page.
TEST_F(WorkspaceTest, DetailsFollowSelectionFindingAndAssignment)
{
    application("Editor", "com.example.editor");
    Workspace& shown = workspace();
    ASSERT_TRUE(scanned(shown));
    EntryDetails& details = *shown.entryDetails();
    EXPECT_FALSE(details.present());
    shown.setSelection(QString::fromStdString(shown.results().front().path));
    EXPECT_EQ(details.name(), QStringLiteral("Editor"));
    EXPECT_FALSE(details.hasSource());
    // Saved through the workspace, the assignment reaches the details at once, without the new
    // selection that one written directly into the store needs.
    shown.saveSourceOverride(QStringLiteral("https://editor.example/mac"));
    EXPECT_TRUE(details.hasSource());
    EXPECT_EQ(details.sourceLabel(), QStringLiteral("Eigene Quellenzuordnung:"));
    shown.removeSourceOverride();
    EXPECT_FALSE(details.hasSource());
    shown.setSelection(QString());
    EXPECT_FALSE(details.present());
}
