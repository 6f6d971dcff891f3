/*
 * Runs real scans over bundles in a temporary home folder and checks what the window would show at
 * each stage: notices, status texts, counts, the result list and the table model. A test starts a
 * run through the scan session and then turns the event loop until it ends, since progress and
 * results reach the main thread there. Checks placed directly after scan(), togglePause() or
 * cancelScan() therefore see the state before any snapshot has come in. The last tests watch the
 * list while it grows, for row announcements and for name order.
 */
#include <filesystem>

#include <QAbstractItemModelTester>

#include "inventory/scan_policy.h"
#include "tests/support/unprivileged.h"
#include "tests/workspace/workspace_fixture.h"
#include "workspace/results_model.h"

namespace {

using ScanRunTest = WorkspaceTest;

TEST_F(ScanRunTest, InitialState)
{
    Workspace& w = workspace();
    EXPECT_TRUE(w.results().empty());
    EXPECT_FALSE(w.scanSession()->scanning() || w.scanSession()->scanned() || w.scanSession()->pauseRequested() || w.scanSession()->wholeMac());
    EXPECT_EQ(w.scanSession()->scanProgress(), ScanProgress());
    EXPECT_EQ(w.scanSession()->scanControl(), nullptr);
    EXPECT_EQ(w.vendorCheck()->vendorTask(), nullptr);
    EXPECT_EQ(w.entryFilter(), 0);
    EXPECT_EQ(w.scanSession()->scanStatusText(), "Prüfe: Programme und Plugins suchen");
    EXPECT_EQ(w.tableTitle(), "Alle Einträge");
    EXPECT_EQ(w.entriesCountText(), "0");
}

TEST_F(ScanRunTest, NoticesNameTheScopeTheRunStartedWith)
{
    Workspace& w = workspace();
    // The home folder holds no bundles yet, so this run completes with nothing found and still
    // counts as scanned.
    ASSERT_TRUE(scanned(w));
    EXPECT_EQ(w.scanSession()->scanNotice(), "Standardprüfung abgeschlossen · 0 Einträge gefunden.");
    EXPECT_TRUE(w.scanSession()->scanned());

    application("One");
    application("Two");
    ASSERT_TRUE(scanned(w));
    EXPECT_EQ(w.scanSession()->scanNotice(), "Standardprüfung abgeschlossen · 2 Einträge gefunden.");
    EXPECT_EQ(names(w.results()), (std::vector<std::string>{"One", "Two"}));

    // Cancelled before its first checkpoint: nothing finished, and the switch turned during the run changes
    // nothing about the notice.
    w.scanSession()->setWholeMac(true);
    w.scanSession()->scan();
    w.scanSession()->cancelScan();
    w.scanSession()->setWholeMac(false);
    ASSERT_TRUE(scanEnded(w));
    EXPECT_EQ(w.scanSession()->scanNotice(), "Erweiterter Scan abgebrochen · 0 fertige Ergebnisse bleiben erhalten.");
    EXPECT_FALSE(w.scanSession()->pauseRequested());
    EXPECT_EQ(w.scanSession()->scanControl(), nullptr);
}

// Root reads every folder, so the scan runs in a child that dropped its privileges.
TEST_F(ScanRunTest, AccessNoticesAreNamedInTheNotice)
{
    application("Open");
    m_home.dir("Applications/Closed");
    // The closed folder gives the one warning, while "Open" remains the one entry, so the notice
    // carries both the count and the hint.
    std::filesystem::permissions(m_home.path("Applications/Closed"), std::filesystem::perms::none);
    openForOthers(m_home.path("Applications"));
    std::string failure;
    const bool ok = runUnprivileged(
        [&] {
            // The fixture builds the workspace on first use, so here it is created and scanned
            // inside the child. The checks are folded into one bool for the same reason: that is
            // the result runUnprivileged hands back.
            Workspace& w = workspace();
            return scanned(w) && w.scanSession()->warnings().size() == 1 &&
                   w.scanSession()->scanNotice() == "Standardprüfung abgeschlossen · 1 Einträge gefunden. Zugriffshinweise beachten.";
        },
        failure);
    EXPECT_TRUE(ok) << failure;
}

TEST_F(ScanRunTest, ThousandsAreGroupedAloneAndPlainInsideTheNotice)
{
    const std::string program = MachOFixtures::instance().executable(Triple::kArm64);
    for (int i = 0; i < 1234; ++i) {
        const std::string name = "App" + std::to_string(i);
        std::filesystem::create_directories(m_home.path("Applications/" + name + ".app/Contents/MacOS"));
        // Hard links let 1234 bundles share one program file instead of copying it each time.
        // These bundles have no Info.plist and still count as entries.
        std::filesystem::create_hard_link(program, m_home.path("Applications/" + name + ".app/Contents/MacOS/" + name));
    }
    Workspace& w = workspace();
    ASSERT_TRUE(scanned(w));
    EXPECT_EQ(w.scanSession()->scanNotice(), "Standardprüfung abgeschlossen · 1234 Einträge gefunden.");
    EXPECT_EQ(w.entriesCountText(), "1.234");
    EXPECT_EQ(w.filteredCountText(), "1.234");
    // Six characters cover the grouped number and the space after it, so the rest of the counters
    // text is left open.
    EXPECT_EQ(w.scanSession()->scanCountersText().left(6), "1.234 ");
}

TEST_F(ScanRunTest, PauseRequestedPausedAndResumed)
{
    // Forty bundles give the scanner enough work that a pause can take hold before the end.
    for (int i = 0; i < 40; ++i) {
        application("App" + std::to_string(i));
    }
    Workspace& w = workspace();
    w.scanSession()->scan();
    EXPECT_EQ(w.scanSession()->scanStatusText(), "Prüfe: Programme und Plugins suchen");
    // Resuming before the scan has paused brings the running text back at once.
    w.scanSession()->togglePause();
    EXPECT_EQ(w.scanSession()->scanStatusText(), "Pause wird vorbereitet …");
    w.scanSession()->togglePause();
    EXPECT_EQ(w.scanSession()->scanStatusText().left(7), "Prüfe: ");

    w.scanSession()->togglePause();
    EXPECT_EQ(w.scanSession()->scanStatusText(), "Pause wird vorbereitet …");
    QSignalSpy status(w.scanSession(), &ScanSession::scanStatusChanged);
    // A status change need not be the pause itself, so the progress is read again after each
    // signal. The limit of 10 seconds applies to each wait, not to the whole loop.
    while (!w.scanSession()->scanProgress().isPaused) {
        ASSERT_TRUE(status.wait(10'000)) << "the scan never reported its pause";
    }
    EXPECT_TRUE(w.scanSession()->scanStatusText().startsWith("Pausiert · "));
    // Resuming leaves the paused text until the scanner's next snapshot.
    w.scanSession()->togglePause();
    // pauseRequested is the window's wish and flips at once; isPaused in the progress is what the
    // scanner last reported, and the status text follows that until a new snapshot arrives.
    EXPECT_FALSE(w.scanSession()->pauseRequested());
    EXPECT_TRUE(w.scanSession()->scanStatusText().startsWith("Pausiert · "));
    while (w.scanSession()->scanProgress().isPaused) {
        ASSERT_TRUE(status.wait(10'000)) << "the scan never resumed";
    }
    ASSERT_TRUE(scanEnded(w));
    // All forty entries are there, so neither the withdrawn pause nor the real one lost any.
    EXPECT_EQ(w.results().size(), 40u);
}

TEST_F(ScanRunTest, PausedThenCancelledEnds)
{
    for (int i = 0; i < 40; ++i) {
        application("App" + std::to_string(i));
    }
    Workspace& w = workspace();
    QSignalSpy status(w.scanSession(), &ScanSession::scanStatusChanged);
    // A busy machine can scan the small tree to its end before the pause is asked for; then it starts again.
    for (int attempt = 0; attempt < 5 && !w.scanSession()->scanProgress().isPaused; ++attempt) {
        // A scan still running from the previous attempt is kept and waited on again; togglePause
        // is called just once per started scan, as a second call would withdraw the request.
        if (!w.scanSession()->scanning()) {
            w.scanSession()->scan();
            w.scanSession()->togglePause();
        }
        // Leaves on a pause, on the end of the scan, or after 10 seconds without a status change;
        // the outer loop then decides whether to try again.
        while (w.scanSession()->scanning() && !w.scanSession()->scanProgress().isPaused && status.wait(10'000)) {
        }
    }
    ASSERT_TRUE(w.scanSession()->scanProgress().isPaused);
    // The cancel comes without a resume, so it has to release a scanner that is standing still and
    // also drop the pause request.
    w.scanSession()->cancelScan();
    ASSERT_TRUE(scanEnded(w));
    EXPECT_FALSE(w.scanSession()->pauseRequested());
    EXPECT_TRUE(w.scanSession()->scanNotice().startsWith("Standardprüfung abgebrochen · "));
}

TEST_F(ScanRunTest, ASecondScanClearsResultsAndSelectionButKeepsFilters)
{
    const std::string one = application("One");
    application("Two");
    m_platform.folderAnswer = QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(m_home.dir("Added")))};
    Workspace& w = workspace();
    w.scanSession()->addFolders();
    // The panel answers with the same folder twice, and the second pick adds no further root.
    w.scanSession()->addFolders();
    EXPECT_EQ(w.scanSession()->extraRoots().size(), 1);
    ASSERT_TRUE(scanned(w));
    w.setSelection(QString::fromStdString(one));
    w.setSearch("o");
    w.setAttentionOnly(true);
    w.setEntryFilter(1);

    // The checks that follow run before the event loop turns, so they show that scan() itself
    // empties the list, the selection and the notice. scanned() stays true from the first run.
    w.scanSession()->scan();
    EXPECT_TRUE(w.results().empty());
    EXPECT_TRUE(w.selection().isEmpty());
    EXPECT_TRUE(w.scanSession()->scanNotice().isEmpty());
    EXPECT_EQ(w.search(), "o");
    EXPECT_TRUE(w.attentionOnly());
    EXPECT_EQ(w.entryFilter(), 1);
    EXPECT_TRUE(w.scanSession()->scanned());
    ASSERT_TRUE(scanEnded(w));
    // results() is the unfiltered list, so both entries count although the search and filters are
    // still set.
    EXPECT_EQ(w.results().size(), 2u);
    EXPECT_EQ(w.scanSession()->extraRoots().size(), 1);
}

// While a scan fills the list the table hears of the rows that arrive, not of a reset per snapshot, and it ends
// listing exactly the filtered entries.
TEST_F(ScanRunTest, TheTableFollowsTheGrowingListWithoutResets)
{
    for (int i = 0; i < 300; ++i) {
        // The names run from App1000 down to App701, so the bundles are created in the reverse of
        // their number order.
        application("App" + std::to_string(1000 - i));
    }
    Workspace& w = workspace();
    ResultsModel& model = *w.resultsModel();
    // Checks every announcement against the model's answers as it happens.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    // Of App701 to App1000, the search matches App900 to App999, which gives the 100 rows expected
    // below. It is set before the scan, so the model filters rows as they arrive.
    w.setSearch("App9");
    ASSERT_TRUE(scanned(w));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GT(inserts.count(), 0);
    ASSERT_EQ(model.rowCount(), 100);
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(model.data(model.index(row), ResultsModel::IdRole).toString().toStdString(),
                  w.filtered()[std::size_t(row)].path);
    }
}

// Each snapshot's new records are merged into the list the window holds: at every step the list is in name
// order (numbers compared as numbers, so the walk's byte order is not it).
TEST_F(ScanRunTest, TheGrowingListStaysInNameOrder)
{
    for (int i = 1; i <= 400; ++i) {
        application("Tool " + std::to_string(i));
        // The two spellings interleave in name order, whereas byte order would put "Tool 10"
        // before "tool 2b" and before "Tool 2".
        application("tool " + std::to_string(i) + "b");
    }
    Workspace& w = workspace();
    const FileNameOrder order;
    int checks = 0;
    QObject::connect(&w, &Workspace::resultsChanged, [&] {
        std::vector<std::string> keys;
        for (const AppResult& app : w.results()) {
            // Keys are built from the names afresh at each announcement; plain comparison of the
            // keys gives the file name order.
            keys.push_back(order.sortKey(app.name));
        }
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << "at " << w.results().size();
        ++checks;
    });
    ASSERT_TRUE(scanned(w));
    // A single check would say nothing about merging new records into a list that already holds
    // some.
    EXPECT_GT(checks, 1);
    EXPECT_EQ(w.results().size(), 800u);
}

} // namespace
