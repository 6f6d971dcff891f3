// The window driven as a user or a screen reader drives it: through the accessible objects' press actions and
// the search field, checked in what the window then shows.
#include <filesystem>

#include <QColor>
#include <QQuickItem>
#include <QSignalSpy>

#include "tests/app/window_fixture.h"
#include "workspace/app_version.h"

namespace {

// The property is looked up by name at run time; an icon without it yields an empty string and
// fails the comparison.
QString symbolOf(const QObject* icon)
{
    return icon->property("symbol").toString();
}

} // namespace

// Checks that switching the scope updates the session, the icon and the texts together, and that
// it does not start a scan.
TEST_F(WindowTest, ScopeSwitchChangesIconAndAllThreeTextsBeforeAnyScan)
{
    press(QAccessible::CheckBox, QStringLiteral("Ganzen Mac durchsuchen"));
    EXPECT_TRUE(shown().scanSession()->wholeMac());
    EXPECT_EQ(symbolOf(child("scopeIcon")), QStringLiteral("internaldrive"));
    // Taken after the press, because a snapshot does not follow later changes.
    const AccessibleTree wide = tree();
    for (const char* text : {"Erweiterte Suche", "Alle üblichen lokalen Software-Orte – persönliche Ordner nur nach Auswahl.",
                             "Ohne automatische Suche in Dokumenten, Schreibtisch, Downloads, Fotos und Cloud. "
                             "Weitere Software-Ordner gezielt hinzufügen."}) {
        EXPECT_TRUE(wide.names(QString::fromUtf8(text))) << text;
    }
    // The standard heading has to be replaced, not merely joined by the new one.
    EXPECT_FALSE(wide.names(QStringLiteral("Standardprüfung")));
    EXPECT_FALSE(shown().scanSession()->scanning());
}

TEST_F(WindowTest, FolderChosenTwiceCountsOnceAndACancelledChooserChangesNothing)
{
    desktop().folderAnswer = QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(m_home.dir("Plugins")))};
    press(QAccessible::Button, QStringLiteral("Ordner hinzufügen …"));
    // The second press offers a folder that is already in the list, so the label has to stay at
    // one.
    press(QAccessible::Button, QStringLiteral("Ordner hinzufügen …"));
    EXPECT_TRUE(tree().names(QStringLiteral("+1 Ordner"))) << tree().listing();

    // With no answer set, the chooser counts as cancelled, and the folder added before has to
    // survive that.
    desktop().folderAnswer.reset();
    press(QAccessible::Button, QStringLiteral("Ordner hinzufügen …"));
    // The session's list is checked as well as the label, since a label alone could hide a
    // duplicate root.
    EXPECT_EQ(shown().scanSession()->extraRoots().size(), 1);
    EXPECT_TRUE(tree().names(QStringLiteral("+1 Ordner")));
}

// Opens the alert twice to try both ways out: closing it leaves everything as it was, the other
// button starts the scan.
TEST_F(WindowTest, VendorCheckOnAnEmptyListAsksForAScanFirst)
{
    const QString title = QStringLiteral("Zuerst Programme erfassen");
    press(QAccessible::Button, QStringLiteral("Hersteller online prüfen"));
    {
        // The inner scope ends this snapshot before the next press closes the dialog its nodes
        // point to.
        const AccessibleTree alert = tree();
        const AccessibleNode* dialog = alert.find(QAccessible::Dialog, title);
        ASSERT_NE(dialog, nullptr) << alert.listing();
        EXPECT_EQ(dialog->description, QStringLiteral("Die Liste ist noch leer. Starte zuerst „MAC Prüfen“. Nach "
                                                      "Abschluss des lokalen Scans kannst du die Herstellerangaben "
                                                      "online prüfen."));
    }
    press(QAccessible::Button, QStringLiteral("Schließen"));
    EXPECT_FALSE(shown().showScanRequired());
    EXPECT_FALSE(shown().scanSession()->scanning());
    // Needs a new snapshot; the earlier one would still list the dialog.
    EXPECT_EQ(tree().find(QAccessible::Dialog, title), nullptr);

    press(QAccessible::Button, QStringLiteral("Hersteller online prüfen"));
    press(QAccessible::Button, QStringLiteral("Mac jetzt prüfen"));
    EXPECT_FALSE(shown().showScanRequired());
    EXPECT_EQ(tree().find(QAccessible::Dialog, title), nullptr);
    // The scan of an empty home can be over before the button's press returns.
    EXPECT_TRUE(scanEnded(shown()));
    // scanned() is the lasting proof that the button started a scan, as scanning() may already be
    // false again.
    EXPECT_TRUE(shown().scanSession()->scanned());
}

TEST_F(WindowTest, PageClickEmptiesTheSearchEvenOnTheSelectedPage)
{
    // "Alle Einträge" is the page selected at the start, so the first round clicks a page that is
    // already current; the other two rounds really change the page.
    for (const char* page : {"Alle Einträge", "Programme", "Warnungen"}) {
        SCOPED_TRACE(page);
        auto* field = child<QQuickItem>("searchField");
        // Key events sent to the window go to the item with active focus, and the page click of
        // the previous round may have moved it.
        field->forceActiveFocus();
        // The string_view leaves out the terminating null, which a loop over the bare literal
        // would send as a sixth key.
        for (const char key : std::string_view("Synth")) {
            QTest::keyClick(m_window, key);
        }
        EXPECT_EQ(shown().search(), QStringLiteral("Synth"));
        press(QAccessible::Button, QString::fromUtf8(page));
        EXPECT_EQ(shown().search(), QString());
        // The field holds its own text, so it is checked apart from the workspace's search, which
        // could be cleared without it.
        EXPECT_EQ(field->property("text").toString(), QString());
    }
    const AccessibleTree warnings = tree();
    EXPECT_TRUE(warnings.find(QAccessible::Button, QStringLiteral("Warnungen"))->checked);
    EXPECT_FALSE(warnings.find(QAccessible::Button, QStringLiteral("Alle Einträge"))->checked);
}

// Follows one scan of two applications, one of them Intel-only, so the totals must read 2 entries
// and 1 warning.
TEST_F(WindowTest, ScanEndToEndShowsCountsWarningsColourAndTheExactNotice)
{
    intelApplication("Legacy Synth");
    application("Modern Editor");
    // Goes from the accessible row to the object behind it and on to its icon. Each call takes a
    // new snapshot, so the same lambda serves before and after the scan.
    auto warningsIcon = [this] {
        const AccessibleTree now = tree();
        const AccessibleNode* row = now.find(QAccessible::Button, QStringLiteral("Warnungen"));
        return row->object->object()->findChild<QObject*>(QStringLiteral("navigationIcon"))->property("color").value<QColor>();
    };
    // Without warnings the icon is white at 60 percent. rgba() reduces both sides to 8 bits a
    // channel, an alpha of 0.6 to 153, so rounding in the stored colour does not matter.
    EXPECT_EQ(warningsIcon().rgba(), QColor::fromRgbF(1, 1, 1, 0.6).rgba());

    press(QAccessible::Button, QStringLiteral("MAC Prüfen"));
    ASSERT_TRUE(scanEnded(shown()));
    // Lets events still queued when the scan ended reach the window before its tree is read.
    QCoreApplication::processEvents();

    const AccessibleTree done = tree();
    EXPECT_TRUE(done.names(QStringLiteral("Standardprüfung abgeschlossen · 2 Einträge gefunden."))) << done.listing();
    EXPECT_EQ(symbolOf(child("noticeIcon")), QStringLiteral("checkmark.circle"));
    EXPECT_EQ(done.find(QAccessible::Button, QStringLiteral("Warnungen"))->description, QStringLiteral("1"));
    EXPECT_EQ(done.find(QAccessible::Button, QStringLiteral("Alle Einträge"))->description, QStringLiteral("2"));
    EXPECT_TRUE(done.find(QAccessible::Button, QStringLiteral("Exportieren"))->enabled);
    // One warning is enough to turn the icon from translucent white to an opaque light red.
    EXPECT_EQ(warningsIcon().rgba(), QColor::fromRgbF(1.0, 0.55, 0.5).rgba());
    auto* warningNumber = child("warningTile")->findChild<QObject*>(QStringLiteral("summaryNumber"));
    EXPECT_EQ(warningNumber->property("text").toString(), QStringLiteral("1"));
    EXPECT_EQ(warningNumber->property("color").value<QColor>(), QColor(QStringLiteral("#ff3b30")));
}

TEST_F(WindowTest, PausedScanShowsThePauseIconTheEntryAndResume)
{
    // Enough places that the scan is still walking when the pause reaches it.
    application("Tool");
    // Plain files give the scan something to walk without being applications themselves.
    for (int i = 0; i < 5000; ++i) {
        m_home.file("Applications/Archive/item " + std::to_string(i));
    }
    Workspace& workspace = shown();
    ASSERT_TRUE(pausedScan()) << "the scan ended before it paused";
    QCoreApplication::processEvents();
    EXPECT_EQ(symbolOf(child("scanStatusIcon")), QStringLiteral("pause.circle.fill"));
    // Only the prefix is fixed, because the entry named after it depends on where the pause took
    // hold. The next check looks for the complete text in the window.
    EXPECT_TRUE(workspace.scanSession()->scanStatusText().startsWith(QStringLiteral("Pausiert · ")));
    const AccessibleTree paused = tree();
    EXPECT_TRUE(paused.names(workspace.scanSession()->scanStatusText()));
    // A paused scan still counts as running: the scan button keeps its running label and is
    // disabled, and so are the scope, folder and vendor controls.
    const AccessibleNode* scanButton = paused.find(QAccessible::Button, QStringLiteral("Scan läuft …"));
    ASSERT_NE(scanButton, nullptr) << paused.listing();
    EXPECT_FALSE(scanButton->enabled);
    EXPECT_FALSE(paused.find(QAccessible::CheckBox, QStringLiteral("Ganzen Mac durchsuchen"))->enabled);
    EXPECT_FALSE(paused.find(QAccessible::Button, QStringLiteral("Ordner hinzufügen …"))->enabled);
    EXPECT_FALSE(paused.find(QAccessible::Button, QStringLiteral("Hersteller online prüfen"))->enabled);
    EXPECT_TRUE(paused.names(QStringLiteral("Einträge gefunden")));
    EXPECT_NE(paused.find(QAccessible::Button, QStringLiteral("Fortsetzen")), nullptr) << paused.listing();
    EXPECT_NE(paused.find(QAccessible::Button, QStringLiteral("Abbrechen")), nullptr);
    // Once resumed, the small scan may end at any moment, so only the request is checked.
    press(QAccessible::Button, QStringLiteral("Fortsetzen"));
    EXPECT_FALSE(workspace.scanSession()->pauseRequested());
    EXPECT_TRUE(scanEnded(workspace));

    // Resuming let the first scan run to its end, so cancelling from the paused state needs a
    // second one.
    ASSERT_TRUE(pausedScan());
    press(QAccessible::Button, QStringLiteral("Abbrechen"));
    EXPECT_TRUE(scanEnded(workspace));
    // The rest of the notice is left open, as it may vary with how far the scan came.
    EXPECT_TRUE(workspace.scanSession()->scanNotice().startsWith(QStringLiteral("Standardprüfung abgebrochen · ")));
}

TEST_F(WindowTest, ExportFailureIsShownAndOkClearsIt)
{
    application("Modern Editor");
    // Exporting is disabled in the start state, so a scan has to find something first.
    ASSERT_TRUE(scanned(shown()));
    // The parent folder does not exist, so the file cannot be created there and the export must
    // fail.
    desktop().saveAnswer = QString::fromStdString(m_home.path("missing folder/Kelvara.csv"));
    press(QAccessible::Button, QStringLiteral("Exportieren"));
    const AccessibleTree failed = tree();
    const AccessibleNode* dialog = failed.find(QAccessible::Dialog, QStringLiteral("Export fehlgeschlagen"));
    ASSERT_NE(dialog, nullptr) << failed.listing();
    // Without this check, two empty strings would satisfy the comparison of description and error
    // below.
    EXPECT_FALSE(shown().exportError().isEmpty());
    EXPECT_EQ(dialog->description, shown().exportError());
    press(QAccessible::Button, QStringLiteral("OK"));
    // OK has to clear the stored error as well as remove the dialog.
    EXPECT_EQ(shown().exportError(), QString());
    EXPECT_EQ(tree().find(QAccessible::Dialog, QStringLiteral("Export fehlgeschlagen")), nullptr);
}

TEST_F(WindowTest, AboutShowsTheFourOptionsAndASecondWindowStartsEmpty)
{
    shown().showAbout();
    const AccessibleTree about = tree();
    ASSERT_NE(about.find(QAccessible::Dialog, QStringLiteral("Über Kelvara")), nullptr) << about.listing();
    // The expected texts are built from the same options the application provides, so a new
    // version needs no change here.
    const AboutOptions options = AppVersion::aboutOptions();
    EXPECT_TRUE(about.names(QStringLiteral("Version ") + options.applicationVersion + QStringLiteral(" (") +
                            options.version + QStringLiteral(")")));
    EXPECT_TRUE(about.names(options.credits));

    // Set in the first window only, so the empty search in the second one shows that the two do
    // not share a workspace.
    shown().setSearch(QStringLiteral("Synth"));
    QQuickWindow* second = m_app->openWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_app->windowCount(), 2u);
    auto* other = second->property("workspace").value<Workspace*>();
    EXPECT_NE(other, &shown());
    EXPECT_EQ(other->search(), QString());
    EXPECT_FALSE(other->scanSession()->wholeMac());
    second->close();
    // The count may fall only after close() has returned, so this keeps processing events until it
    // does or the wait times out.
    QTRY_COMPARE(m_app->windowCount(), 1u);
}

// The same total appears in two forms: with a German thousands separator where it stands alone,
// without one inside the sentence.
TEST_F(WindowTest, CountsAreGroupedAloneAndPlainInsideTheNotice)
{
    // One arm64 executable is hard-linked into every bundle, which spares 1234 copies. Hard links
    // need source and target on the same file system; otherwise the call throws.
    const std::string program = MachOFixtures::instance().executable(Triple::kArm64);
    for (int i = 0; i < 1234; ++i) {
        const std::string name = "App" + std::to_string(i);
        // The link cannot be created until its parent folder exists. Numbered names keep the
        // bundles apart, from App0 to App1233.
        std::filesystem::create_directories(m_home.path("Applications/" + name + ".app/Contents/MacOS"));
        std::filesystem::create_hard_link(program, m_home.path("Applications/" + name + ".app/Contents/MacOS/" + name));
    }
    press(QAccessible::Button, QStringLiteral("MAC Prüfen"));
    ASSERT_TRUE(scanEnded(shown()));
    const AccessibleTree done = tree();
    EXPECT_EQ(done.find(QAccessible::Button, QStringLiteral("Alle Einträge"))->description, QStringLiteral("1.234"));
    // The button's description and the visible number are separate texts, so the grouping is
    // checked in both.
    EXPECT_NE(done.find(QAccessible::StaticText, QStringLiteral("1.234")), nullptr) << done.listing();
    EXPECT_TRUE(done.names(QStringLiteral("Standardprüfung abgeschlossen · 1234 Einträge gefunden.")));
}
