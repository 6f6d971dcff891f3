// The vendor panels over real vendor runs whose pages the test serves: the status panel's states, the report
// sheet's texts, cards and jumps, and the source editor's check, save and removal, driven through the window as
// a screen reader or the keyboard drives them.
#include <map>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QQmlComponent>
#include <QQuickItem>

#include "manufacturer/manufacturer_preferences.h"
#include "manufacturer/vendor_source.h"
#include "tests/app/dark_palette.h"
#include "tests/app/window_fixture.h"
#include "tests/workspace/scripted_pages.h"
#include "tests/workspace/vendor_records.h"
#include "workspace/vendor_check.h"
#include "workspace/vendor_report_model.h"

namespace {

// Named only among the texts that must be absent. A report whose entries have no source carries
// kNoSourceInfo instead, so this wording has to match the application's exactly or its check
// passes without proving anything.
const std::string kAdvice = "Für diese App ist keine Herstellerquelle hinterlegt. App auswählen und eine offizielle, "
                            "möglichst produktspezifische Kompatibilitätsseite ergänzen.";
// Stands in the report when no entry of the run has a source. It and kFailedInfo exclude each
// other: the cases that expect one list the other as absent or expect neither.
const QString kNoSourceInfo = QStringLiteral(
    "Es wurde keine Webseite abgerufen, weil für diese Einträge keine Herstellerquelle hinterlegt ist.");
const QString kFailedInfo = QStringLiteral(
    "Keine Herstellerseite konnte erfolgreich abgerufen werden. Fehler stehen bei den betroffenen Einträgen.");
// Compared with the whole name of a node in the source editor. It appears for refused text but not
// for an empty field.
const QString kInvalidAddress = QStringLiteral("Eine gültige HTTPS-Adresse ohne Zugangsdaten eingeben.");

// What the vendor analysis writes beside a statement it found.
std::string textFound(const std::string& name)
{
    // The version is fixed at 2.1, the one the report shows for the entries made by checkedEntry
    // (for example "Alpha · 2.1"). Pages served for such entries have to name the same version to
    // be matched to them.
    return "Automatischer Textfund für " + name +
           " 2.1. Originalquelle prüfen; keine Laufzeitprüfung. Nicht unterstützt bedeutet nicht zwingend, dass die "
           "App nicht startet.";
}

// An address no page is served from: a run that reaches it waits there until it is cancelled.
const std::string kWaitingPage = "https://vendor.test/wartet";

// Runs the real vendor check in the window and replaces only the fetching of pages. Tests first
// register pages in m_pages, then call showReport to save assignments, scan, run the check and
// wait for the sheet, and finally read or press what the accessible tree offers. Editor tests need
// no run: they scan, open the editor with editSource and type into it.
class VendorPanelsTest : public WindowTest {
protected:
    [[nodiscard]] Workspace::Sources network() const override
    {
        // Only the fetch is scripted; the other sources keep their default values.
        Workspace::Sources sources;
        sources.fetch = m_pages.fetch();
        return sources;
    }

    // A scan that finds `items` and a vendor run over them, each entry named in `assigned` checked against the
    // page assigned to it, its report shown as the run's end shows it. A `cancelled` run is cancelled while
    // one more entry waits for its page, after every entry of `items` has its card.
    void showReport(const std::vector<AppResult>& items, const std::map<std::string, std::string>& assigned = {},
                    bool cancelled = false)
    {
        // The waiting entry of a cancelled run goes into this copy only, so items.size() stays the
        // number of cards the report must have.
        std::vector<AppResult> listed = items;
        SourceOverrides overrides;
        // Pages are looked up by entry name but stored under sourceKey, which is the bundle
        // identifier for entries that have one. Entries not named in the map get no override and
        // count as having no source, unless a built-in page applies to them.
        for (const AppResult& app : items) {
            if (const auto page = assigned.find(app.name); page != assigned.end()) {
                overrides[sourceKey(app)] = page->second;
            }
        }
        // The extra entry goes last, so that the run has dealt with all of the items before it
        // blocks on a page that never arrives. It needs its own bundle identifier to keep its
        // override apart from the others.
        if (cancelled) {
            listed.push_back(checkedEntry("Zuletzt", "com.example.last"));
            overrides[sourceKey(listed.back())] = kWaitingPage;
        }
        // The assignments are stored before the scan and the run that uses them. A failing ASSERT
        // leaves only this helper, which must return void for that reason; the calling test
        // carries on with its next statement.
        ASSERT_TRUE(ManufacturerPreferences::saveSources(m_store, overrides));
        ASSERT_TRUE(scannedRecords(shown(), listed));
        VendorCheck& check = *shown().vendorCheck();
        check.checkAllManufacturers();
        if (cancelled) {
            // The spy is connected before the event loop runs again, so no change of the counts
            // goes unnoticed. The loop looks at the count before it waits, and it gives up once 10
            // s pass without a change; the assertion below then reports the number reached.
            QSignalSpy counted(check.vendorReportModel(), &VendorReportModel::countsChanged);
            while (check.vendorReportModel()->count() < int(items.size()) && counted.wait(10'000)) {
            }
            // Exactly the items have cards here and the waiting entry has none. Cancelling earlier
            // would cut off entries whose cards the tests expect.
            ASSERT_EQ(check.vendorReportModel()->count(), int(items.size()));
            check.cancelVendorCheck();
        }
        ASSERT_TRUE(vendorCheckEnded(shown()));
        // The sheet opens with a transition; its cards are there once it has opened.
        ASSERT_TRUE(QTest::qWaitFor([this] { return child("vendorReportSheet")->property("opened").toBool(); }));
        ASSERT_TRUE(rendered());
    }

    // The source editor of the entry, opened as its details open it.
    void editSource(const AppResult& app)
    {
        // The editor works on the selected entry, so the selection has to be set before it opens.
        // The events processed afterwards let the window show it.
        shown().setSelection(QString::fromStdString(app.id()));
        shown().setEditingSource(true);
        QCoreApplication::processEvents();
    }

    // Types `text` into the emptied address field, as the keyboard does.
    void type(const QString& text) const
    {
        // Setting the text directly removes an address the editor may have offered. The field then
        // needs the active focus, because the key clicks go to the window, which passes them to
        // its focused item.
        auto* field = child<QQuickItem>("sourceAddressField");
        field->setProperty("text", QString());
        field->forceActiveFocus();
        for (const QChar letter : text) {
            // toLatin1 yields a null character for anything outside Latin-1, so the typed text has
            // to stay within that range.
            QTest::keyClick(m_window, letter.toLatin1());
        }
        QCoreApplication::processEvents();
    }

    [[nodiscard]] QString addressField() const { return child("sourceAddressField")->property("text").toString(); }

    // How many of the report's texts and controls have this name; the table's cells behind the sheet are not
    // counted.
    [[nodiscard]] int countNamed(const QString& name) const
    {
        // The table's vendor column uses the same words as the cards, such as "Keine Quelle
        // hinterlegt". Counting its cells as well would make the result exceed the number of
        // cards.
        const AccessibleTree now = tree();
        return int(std::count_if(now.nodes().begin(), now.nodes().end(), [&](const AccessibleNode& node) {
            return node.name == name && node.role != QAccessible::Cell;
        }));
    }

    // Holds the pages for the whole test, across several runs. kWaitingPage must not be served
    // here, or a cancelled run would have nothing left to wait for.
    ScriptedPages m_pages;
};

TEST_F(VendorPanelsTest, ReportTextsFollowTheRun)
{
    const std::string page = "https://vendor.test/kompatibilitaet";
    // One run and what its report must say. Texts in shown and absent are compared with whole
    // accessible names, so a changed word or separator in the interface makes an entry of shown
    // fail, while an entry of absent would go on passing.
    struct Case {
        const char* name;
        std::vector<AppResult> items;
        std::map<std::string, std::string> assigned; // entry name → its page
        bool cancelled;
        QString title;
        QString info; // empty: no info label
        std::vector<QString> shown;
        std::vector<QString> absent;
    };
    m_pages.serve(page, VendorError{"Seite nicht gefunden (404)."});
    const std::string bothPage = "https://vendor.test/beide";
    // One page with opposite statements for two apps: Alpha must come out as not running and Gamma
    // as compatible, which shows that each statement is tied to the app it names.
    m_pages.serveText(bothPage, "Alpha 2.1 does not run on macOS 28. Gamma 2.1 is compatible with macOS 28.");
    const std::string mentionPage = "https://vendor.test/erwaehnt";
    // Mentions macOS 28 but names neither the app nor its version, so the entry is left for manual
    // review.
    m_pages.serveText(mentionPage, "Some of our tools are being tested on macOS 28 right now.");
    const std::string silentPage = "https://vendor.test/still";
    // Does not mention macOS 28 at all, which gives the result without a statement rather than the
    // one to review.
    m_pages.serveText(silentPage, "Our tools run on every current system. Read the release notes for details.");
    const std::string reviewNote = "macOS 28 wird erwähnt, aber eine eindeutige Zuordnung zu dieser App und der "
                                   "installierten Version fehlt oder erfordert die Auswertung einer Tabelle, "
                                   "Versionsspanne oder Einschränkung.";
    // The summary counts pages by address and the rest by entry. In the cancelled case Alpha and
    // Gamma share one page, hence 1 page but 2 entries with an evaluated source. The entry still
    // waiting at the cancel appears nowhere: it is neither a fetch error nor an entry without a
    // source.
    const Case cases[] = {
        {"no entry has a source",
         {checkedEntry("Alpha"), checkedEntry("Beta")},
         {},
         false,
         "Ergebnis der Herstellerprüfung",
         kNoSourceInfo,
         {"0 unterschiedliche Webseiten erfolgreich abgerufen · 0 Einträge mit ausgewerteter Quelle · 0 Abruffehler · "
          "2 ohne Quelle",
          "Alpha · 2.1", "Beta · 2.1"},
         {QString::fromStdString(kAdvice), kFailedInfo}},
        {"every fetch failed",
         {checkedEntry("Alpha", "a"), checkedEntry("Beta")},
         {{"Alpha", page}},
         false,
         "Ergebnis der Herstellerprüfung",
         kFailedInfo,
         {"Abruf fehlgeschlagen", "Seite nicht gefunden (404).", QString::fromStdString(page)},
         {kNoSourceInfo}},
        {"cancelled after pages were read",
         {checkedEntry("Alpha", "a"), checkedEntry("Gamma", "b")},
         {{"Alpha", bothPage}, {"Gamma", bothPage}},
         true,
         "Herstellerprüfung abgebrochen",
         "",
         {"Textfund: läuft nicht", "Textfund: kompatibel", QString::fromStdString(textFound("Alpha")),
          "1 unterschiedliche Webseiten erfolgreich abgerufen · 2 Einträge mit ausgewerteter Quelle · 0 Abruffehler · "
          "0 ohne Quelle"},
         {kNoSourceInfo, kFailedInfo, "Ergebnis der Herstellerprüfung"}},
        {"a page to review and one without a statement",
         {checkedEntry("Alpha", "a"), checkedEntry("Beta", "b")},
         {{"Alpha", mentionPage}, {"Beta", silentPage}},
         false,
         "Ergebnis der Herstellerprüfung",
         "",
         {"Aussage manuell prüfen", "Keine macOS-28-Aussage", QString::fromStdString(reviewNote)},
         {kNoSourceInfo, kFailedInfo}},
    };
    // All cases run in the same window and store, one after the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showReport(c.items, c.assigned, c.cancelled);
        const AccessibleTree report = tree();
        EXPECT_NE(report.find(QAccessible::Dialog, c.title), nullptr) << report.listing();
        EXPECT_TRUE(report.names(c.title));
        if (!c.info.isEmpty()) {
            EXPECT_TRUE(report.names(c.info)) << report.listing();
        }
        for (const QString& text : c.shown) {
            EXPECT_TRUE(report.names(text)) << text.toStdString() << '\n' << report.listing();
        }
        for (const QString& text : c.absent) {
            EXPECT_FALSE(report.names(text)) << text.toStdString();
        }
        // Every card can lead back to its entry; links exist only for valid secure addresses.
        EXPECT_EQ(countNamed(QStringLiteral("In Liste zeigen")), int(c.items.size()));
        // Links are counted per card, not per address: two entries checked against the same page
        // add two. The prefix keeps links with other names out of the count.
        int links = 0;
        for (const AccessibleNode& node : report.nodes()) {
            links += node.role == QAccessible::Link && node.name.startsWith(QStringLiteral("http")) ? 1 : 0;
        }
        int valid = 0;
        // Each result of the run must carry a finding, since it is dereferenced unchecked. An
        // entry without a source has no valid address there and adds nothing to the expected
        // links.
        for (const AppResult& app : shown().vendorCheck()->vendorRunResults()) {
            valid += VendorSource::validURL(app.vendorFinding->source) ? 1 : 0;
        }
        EXPECT_EQ(links, valid);
        // The sheet is closed so that the next showReport waits for the one its own run opens, not
        // for this one.
        shown().setShowVendorReport(false);
    }
    // Without sources every card says so, and the advice note stays hidden.
    showReport(cases[0].items);
    // The first case is run once more because the loop ended on entries that have sources. Two
    // entries without one give exactly 2.
    EXPECT_EQ(countNamed(QStringLiteral("Keine Quelle hinterlegt")), 2);
}

TEST_F(VendorPanelsTest, PanelHeaderFollowsTheRunAndReopensTheReport)
{
    // The single entry has no source in either case, so only the header may differ between a
    // finished and a cancelled run.
    struct Case {
        const char* name;
        bool cancelled;
        QString header;
    };
    const Case cases[] = {
        {"finished", false, "Herstellerprüfung abgeschlossen"},
        {"cancelled", true, "Herstellerprüfung abgebrochen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showReport({checkedEntry("Alpha")}, {}, c.cancelled);
        // The report is closed before the button is pressed; otherwise the check that it is
        // showing would hold even if the button did nothing.
        shown().setShowVendorReport(false);
        const AccessibleTree panel = tree();
        EXPECT_TRUE(panel.names(c.header)) << panel.listing();
        EXPECT_EQ(child("vendorPanelIcon")->property("symbol").toString(), QStringLiteral("info.circle"));
        EXPECT_FALSE(child<QQuickItem>("vendorProgressBar")->isVisible());
        // The same counts hold for both cases. The cancelled run had a second entry with an
        // assigned page, but that page never arrived, so the entry is in none of the four numbers.
        EXPECT_TRUE(panel.names(QStringLiteral("0 Webseiten abgerufen · 0 Einträge mit ausgewerteter Quelle · "
                                               "0 Abruffehler · 1 ohne Quelle")));
        press(QAccessible::Button, QStringLiteral("Ergebnis anzeigen"));
        EXPECT_TRUE(shown().showVendorReport());
        shown().setShowVendorReport(false);
    }

    // A run just started: the network icon, the bar over the run's total and no way to a report yet. Read
    // before the event loop takes the run's next step.
    ASSERT_TRUE(scannedRecords(shown(), {checkedEntry("Alpha")}));
    // Nothing from here to the end of the test may process events, or the run could move on and
    // finish. The items' properties are therefore read directly, without waiting.
    shown().vendorCheck()->checkAllManufacturers();
    ASSERT_TRUE(shown().vendorCheck()->checkingVendors());
    EXPECT_EQ(child("vendorPanelTitle")->property("text").toString(), QStringLiteral("Herstellerprüfung läuft"));
    EXPECT_EQ(child("vendorPanelIcon")->property("symbol").toString(), QStringLiteral("network"));
    EXPECT_TRUE(child<QQuickItem>("vendorProgressBar")->isVisible());
    // The scan found a single entry, so the bar runs to 1.
    EXPECT_EQ(child("vendorProgressBar")->property("to").toDouble(), 1.0);
    EXPECT_FALSE(child<QQuickItem>("showReportButton")->isVisible());
}

// The panel alone, in states a real run passes too quickly to hold: a total below 1 still gives a bar that can
// fill, and the running state wins over a cancelled flag left from the run before.
TEST_F(VendorPanelsTest, PanelStatesOnItsOwn)
{
    // The first four values after the name are handed to the panel; the last three are what it
    // must show for them.
    struct Case {
        const char* name;
        bool running;
        bool cancelled;
        int checked;
        int total;
        QString header;
        QString symbol;
        double barTotal;
    };
    // The bar's end is the total, but at least 1: a total of 40 stays 40, and 0 becomes 1, so that
    // the bar does not span an empty range.
    const Case cases[] = {
        {"running with no total", true, true, 0, 0, "Herstellerprüfung läuft", "network", 1},
        {"running", true, false, 3, 40, "Herstellerprüfung läuft", "network", 40},
        {"cancelled", false, true, 3, 40, "Herstellerprüfung abgebrochen", "info.circle", 40},
        {"finished", false, false, 40, 40, "Herstellerprüfung abgeschlossen", "info.circle", 40},
    };
    QQmlComponent component(&m_engine);
    component.setData("import Kelvara\nVendorStatusPanel {}", QUrl());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The properties are set while the panel is being created, before anything reads it. The
        // caller owns the created object, so each pass deletes its own panel. It has no parent
        // item, so the visibility read below depends on the panel alone and not on a window.
        const std::unique_ptr<QObject> panel(component.createWithInitialProperties(
            {{"running", c.running}, {"cancelled", c.cancelled}, {"total", c.total}, {"checked", c.checked}}));
        ASSERT_NE(panel, nullptr) << component.errorString().toStdString();
        EXPECT_EQ(panel->findChild<QObject*>("vendorPanelTitle")->property("text").toString(), c.header);
        EXPECT_EQ(panel->findChild<QObject*>("vendorPanelIcon")->property("symbol").toString(), c.symbol);
        const auto* bar = panel->findChild<QQuickItem*>("vendorProgressBar");
        EXPECT_EQ(bar->isVisible(), c.running);
        EXPECT_EQ(bar->property("to").toDouble(), c.barTotal);
        EXPECT_EQ(bar->property("value").toDouble(), double(c.checked));
        EXPECT_EQ(panel->findChild<QQuickItem*>("showReportButton")->isVisible(), !c.running);
    }
}

// The jump has to undo everything that could keep the entry out of the list; a selection alone
// would point at a row nobody sees.
TEST_F(VendorPanelsTest, ShowInListClearsTheFiltersSelectsTheEntryAndClosesTheReport)
{
    const AppResult hidden = checkedEntry("Hidden Tool");
    showReport({hidden});
    shown().setSearch(QStringLiteral("nothing matches this"));
    shown().setAttentionOnly(true);
    shown().setWarningsOnly(true);
    shown().setEntryFilter(2);
    // Proves that the entry really is hidden before the jump. Without this the later row count
    // could pass with filters that never had an effect.
    ASSERT_TRUE(shown().filteredRows().empty());

    press(QAccessible::Button, QStringLiteral("In Liste zeigen"));
    EXPECT_EQ(shown().search(), QString());
    EXPECT_FALSE(shown().attentionOnly());
    EXPECT_FALSE(shown().warningsOnly());
    EXPECT_EQ(shown().entryFilter(), 0);
    EXPECT_EQ(shown().selection(), QString::fromStdString(hidden.id()));
    // The scan found one entry, so the unfiltered list has exactly one row.
    EXPECT_EQ(shown().filteredRows().size(), 1u);
    EXPECT_FALSE(shown().showVendorReport());
    EXPECT_EQ(tree().find(QAccessible::Dialog, QStringLiteral("Ergebnis der Herstellerprüfung")), nullptr);
}

TEST_F(VendorPanelsTest, ReportLinkOpensInTheBrowserAndReturnCloses)
{
    const std::string page = "https://vendor.test/kompatibilitaet";
    m_pages.serveText(page, "Alpha 2.1 is compatible with macOS 28.");
    showReport({checkedEntry("Alpha", "a")}, {{"Alpha", page}});
    press(QAccessible::Link, QString::fromStdString(page));
    // The fixture's desktop records opened addresses, so the test can compare them. Opening a link
    // leaves the report open, which the Return key below depends on.
    ASSERT_EQ(desktop().opened.size(), 1u);
    EXPECT_EQ(desktop().opened[0], QUrl(QString::fromStdString(page)));
    EXPECT_TRUE(shown().showVendorReport());

    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_FALSE(shown().showVendorReport());
}

TEST_F(VendorPanelsTest, SourceEditorChecksTheAddressAsItIsTyped)
{
    const AppResult app = checkedEntry("Studio Mixer", "com.example.mixer");
    ASSERT_TRUE(scannedRecords(shown(), {app}));
    editSource(app);
    EXPECT_NE(tree().find(QAccessible::Dialog, QStringLiteral("Herstellerquelle für Studio Mixer")), nullptr)
        << tree().listing();
    EXPECT_EQ(addressField(), QString()); // no assignment and no built-in page
    EXPECT_FALSE(tree().names(kInvalidAddress));
    // An empty field is a state of its own: no message, yet nothing to save. Blanks count as typed
    // text and are refused with the message, as the cases below show.
    EXPECT_FALSE(tree().find(QAccessible::Button, QStringLiteral("Speichern"))->enabled);

    struct Case {
        const char* name;
        QString typed;
        bool refused;
    };
    // The accepted case shows that blanks around the address are ignored and that the scheme may
    // be in capitals. A user name is refused even with HTTPS.
    const Case cases[] = {
        {"unencrypted web address", "http://vendor.test/kompatibilitaet", true},
        {"only blanks", "   ", true},
        {"user name in the address", "https://me@vendor.test/", true},
        {"capitals and blanks", "  HTTPS://VENDOR.TEST/Kompatibilitaet  ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Typing starts from an emptied field, so no case sees what the one before it left behind.
        type(c.typed);
        const AccessibleTree editor = tree();
        EXPECT_EQ(editor.names(kInvalidAddress), c.refused) << editor.listing();
        EXPECT_EQ(editor.find(QAccessible::Button, QStringLiteral("Speichern"))->enabled, !c.refused);
    }

    // Return does not save a refused address; Escape leaves without saving.
    type(QStringLiteral("http://vendor.test/kompatibilitaet"));
    screenshot("source-editor-invalid");
    // The loop ended on an address that could be saved, so a refused one had to be typed again for
    // Return to meet it.
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_TRUE(shown().editingSource());
    QTest::keyClick(m_window, Qt::Key_Escape);
    EXPECT_FALSE(shown().editingSource());
    EXPECT_TRUE(shown().sourceOverrides().empty());
}

TEST_F(VendorPanelsTest, SourceEditorSavesTrimmedBuiltInOrRemoves)
{
    const AppResult word = checkedEntry("Microsoft Word", "com.microsoft.Word");
    const AppResult mixer = checkedEntry("Studio Mixer", "com.example.mixer");
    ASSERT_TRUE(scannedRecords(shown(), {word, mixer}));
    // The expected address is taken from the resolver, called without an override, instead of
    // being repeated here. Word must have a built-in page, or there is no value to dereference.
    const std::string builtIn = VendorSource::resolve(word, std::nullopt)->url;

    // Each way of saving: pressed or by Return, typed or the offered text; each closes the editor and persists.
    struct Case {
        const char* name;
        // A reference to one of the two entries above, which outlive the cases.
        const AppResult& app;
        std::optional<QString> typed; // none: keep what the editor offers
        bool byReturn;
        std::string stored;
    };
    // The built-in case comes first, while Word has no assignment and the editor still offers the
    // built-in page. Trimming removes only the outer blanks and keeps the capitals. The mixer is
    // saved twice, and its last address is the one the removal below starts from.
    const Case cases[] = {
        {"built-in page saved unchanged", word, std::nullopt, false, builtIn},
        {"capitals and blanks saved trimmed", mixer, "  HTTPS://VENDOR.TEST/Kompatibilitaet  ", false,
         "HTTPS://VENDOR.TEST/Kompatibilitaet"},
        {"Return saves", mixer, "https://vendor.test/neu", true, "https://vendor.test/neu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editSource(c.app);
        if (c.typed) {
            type(*c.typed);
        } else {
            EXPECT_EQ(addressField(), QString::fromStdString(builtIn));
        }
        if (c.byReturn) {
            QTest::keyClick(m_window, Qt::Key_Return);
        } else {
            press(QAccessible::Button, QStringLiteral("Speichern"));
        }
        EXPECT_FALSE(shown().editingSource());
        // Read back from the store, not from the window, to prove that the assignment was
        // persisted. If it were missing, at would throw and fail the test.
        EXPECT_EQ(ManufacturerPreferences::loadSources(m_store).at(c.app.bundleIdentifier), c.stored);
    }

    // The next opening starts from the stored assignment, not from what was typed before.
    editSource(mixer);
    EXPECT_EQ(addressField(), QStringLiteral("https://vendor.test/neu"));
    press(QAccessible::Button, QStringLiteral("Eigene Zuordnung entfernen"));
    EXPECT_FALSE(shown().editingSource());
    // Removal concerns the selected entry only: the mixer's assignment goes and Word's stays.
    EXPECT_FALSE(ManufacturerPreferences::loadSources(m_store).contains(mixer.bundleIdentifier));
    EXPECT_TRUE(ManufacturerPreferences::loadSources(m_store).contains(word.bundleIdentifier));
}

TEST_F(VendorPanelsTest, ScreenshotsOfTheReportAndThePanel)
{
    const std::string page = "https://helpx.adobe.com/download-install/apps/system-requirements/apps-compatible-macos.html";
    const std::string mixerPage = "https://vendor.test/kompatibilitaet";
    m_pages.serveText(page, "Photoshop 2.1 does not run on macOS 28. Lightroom Classic 2.1 is compatible with macOS 28.");
    m_pages.serve(mixerPage, VendorError{"Die Seite konnte nicht geladen werden (Zeitüberschreitung)."});
    // The first four entries cover different cards: a statement against, one in favour, a failed
    // fetch and an entry with no assigned page.
    std::vector<AppResult> items = {
        checkedEntry("Photoshop", "com.adobe.Photoshop"),
        checkedEntry("Lightroom Classic", "com.adobe.LightroomClassicCC7"),
        checkedEntry("Studio Mixer", "com.example.mixer"),
        checkedEntry("Legacy Synth"),
    };
    // Twelve more entries without an assigned page bring the run to 16 cards.
    for (int i = 0; i < 12; ++i) {
        items.push_back(checkedEntry("Plug-in " + std::to_string(i + 1)));
    }
    showReport(items, {{"Photoshop", page}, {"Lightroom Classic", page}, {"Studio Mixer", mixerPage}});
    screenshot("vendor-report");
    shown().setShowVendorReport(false);
    screenshot("vendor-panel");
    shown().setShowVendorReport(true);

    // The palette belongs to the whole application, so it is put back after the dark screenshot;
    // later tests in the same process would otherwise be drawn dark.
    const QPalette light = QGuiApplication::palette();
    QGuiApplication::setPalette(darkPalette());
    screenshot("vendor-report-dark");
    QGuiApplication::setPalette(light);
}

} // namespace
