/*
 * Runs vendor checks against a local HTTPS server and follows them from the first progress text to
 * the findings in the result list. The server and its request counters are shared by the suite,
 * and SetUp clears the counters, so a test can tell how many downloads its run caused. A test
 * creates its bundles first, then stores source assignments, opens the workspace on the loopback
 * network, scans, and starts the run. Downloads are answered off the main thread while the tests
 * turn the event loop, which is why the counters are guarded.
 */
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

#include <QTimer>
#include <QtTest/QTest>

#include "manufacturer/manufacturer_preferences.h"
#include "tests/support/https_test_server.h"
#include "tests/workspace/loopback_network.h"
#include "tests/workspace/workspace_fixture.h"
#include "workspace/results_model.h"

namespace {

using namespace std::chrono_literals;

// The certificate and the loopback network both use these names. "ms.test" serves the built-in
// Microsoft page, "vendor.test" the pages that tests assign.
const std::vector<std::string> kHosts = {"ms.test", "vendor.test"};
const std::string kMicrosoftPath = "/en-gb/office/lifecycle/officeinstall/"
                                   "upgrade-macos-to-continue-receiving-microsoft-365-and-office-for-mac-updates";
const std::string kProse = "Word 16.89 is compatible with macOS 28. Further notes for administrators follow here.....";

const TestCertificates& certificates()
{
    // Made once on first use, so the server and the clients' network work with the same
    // certificate.
    static const TestCertificates made = TestCertificates::make(kHosts);
    return made;
}

// The vendor pages of every test in this file, served on a loopback port; each request is counted by path.
class VendorRunTest : public WorkspaceTest {
protected:
    static void SetUpTestSuite()
    {
        s_server = new HttpsTestServer(certificates());
        auto& routes = s_server->routes();
        // One route answers every GET; the path decides between failure, stall and the normal
        // page.
        routes.Get(R"(/.*)", [](const httplib::Request& request, httplib::Response& response) {
            int served = 0;
            {
                // The lock ends with this block, before any stall. Held longer, it would block
                // requests() in the test for as long as the page hangs.
                const std::lock_guard lock(s_mutex);
                served = ++s_requests[request.path];
                ++s_total;
            }
            if (request.path == "/fail") {
                response.status = 404;
                // The body is the same prose a good page carries, so the failure can come from the
                // status code alone.
                response.set_content(kProse, "text/html");
                return;
            }
            // The third of the numbered pages stalls until the test cancels (or the server stops).
            if (request.path == "/page/3" && s_stallThird && served == 1) {
                // served counts this request too, so only the first request for the page hangs; a
                // repeated one would be answered at once.
                s_server->stall(10s);
            }
            response.set_content("<html><body><p>" + kProse + "</p></body></html>", "text/html");
        });
        s_server->start();
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        WorkspaceTest::SetUp();
        // The server outlives each test, so counts left by the previous one would falsify the
        // exact numbers expected here.
        const std::lock_guard lock(s_mutex);
        s_requests.clear();
        s_total = 0;
        s_stallThird = false;
    }

    static Workspace::Sources network() { return loopbackNetwork(*s_server, certificates(), kHosts, "ms.test"); }

    static std::string page(const std::string& path) { return s_server->url("vendor.test", path); }

    static int requests(const std::string& path)
    {
        const std::lock_guard lock(s_mutex);
        // find() leaves the map as it is for a path that was never requested, which counts as 0.
        const auto it = s_requests.find(path);
        return it == s_requests.end() ? 0 : it->second;
    }

    // Stores the assignments before the window is opened, which reads them once.
    Workspace& scannedWorkspace(const SourceOverrides& overrides = {})
    {
        ManufacturerPreferences::saveSources(m_store, overrides);
        // The network has to go in with this first call: the fixture builds the workspace once and
        // ignores the sources passed later.
        Workspace& w = workspace(network());
        EXPECT_TRUE(scanned(w));
        return w;
    }

    static bool runEnded(Workspace& w)
    {
        // The spy exists before the state is read. A run that is already over returns true at
        // once; otherwise the next change has to arrive within 30 seconds and mean the end.
        QSignalSpy ended(w.vendorCheck(), &VendorCheck::checkingVendorsChanged);
        return !w.vendorCheck()->checkingVendors() || (ended.wait(30'000) && !w.vendorCheck()->checkingVendors());
    }

    static std::string done(int count)
    {
        return "Herstellerprüfung abgeschlossen: " + std::to_string(count) +
               " Einträge. Quellenlinks und Angaben zur installierten Version in den Details prüfen.";
    }

    static inline HttpsTestServer* s_server = nullptr;
    static inline std::mutex s_mutex;
    static inline std::map<std::string, int> s_requests;
    // Both values are also used outside s_mutex, by the handler and by the tests, hence atomic.
    static inline std::atomic<int> s_total = 0;
    static inline std::atomic<bool> s_stallThird = false;
};

TEST_F(VendorRunTest, EntriesSharingAPageCauseOneDownload)
{
    application("Word", "com.microsoft.word", "16.89");
    application("Excel", "com.microsoft.excel", "16.80");
    application("PowerPoint", "com.microsoft.powerpoint", "16.89");
    Workspace& w = scannedWorkspace();
    // Attached after the scan, so it counts the cell changes of the vendor run and none from
    // filling the table.
    QSignalSpy cells(w.resultsModel(), &QAbstractItemModel::dataChanged);
    w.vendorCheck()->checkAllManufacturers();
    // The event loop has not turned since the start, so these lines see the run's opening state:
    // total 3, no entry checked yet.
    EXPECT_TRUE(w.vendorCheck()->checkingVendors());
    EXPECT_NE(w.vendorCheck()->vendorTask(), nullptr);
    EXPECT_EQ(w.vendorCheck()->vendorTotal(), 3);
    EXPECT_EQ(w.vendorCheck()->vendorProgress(), "Online-Prüfung wird gestartet: 3 Einträge …");
    ASSERT_TRUE(runEnded(w));

    // Requests are counted by path without the query, so the "?nochrome=true" seen in the
    // finding's source does not appear in this key. Three entries give one request and a page
    // count of 1, while the progress still speaks of three entries.
    EXPECT_EQ(requests(kMicrosoftPath), 1);
    EXPECT_EQ(w.vendorCheck()->vendorPageCount(), 1);
    EXPECT_EQ(w.vendorCheck()->vendorProgress().toStdString(), done(3));
    EXPECT_TRUE(w.showVendorReport());
    EXPECT_FALSE(w.vendorCheck()->vendorCancelled());
    EXPECT_EQ(w.vendorCheck()->vendorTask(), nullptr);
    EXPECT_EQ(names(w.vendorCheck()->vendorRunResults()), (std::vector<std::string>{"Excel", "PowerPoint", "Word"}));
    for (const AppResult& app : w.results()) {
        SCOPED_TRACE(app.name);
        ASSERT_TRUE(app.vendorFinding);
        EXPECT_EQ(app.vendorFinding->source,
                  "https://ms.test:" + std::to_string(s_server->port()) + kMicrosoftPath + "?nochrome=true");
    }
    EXPECT_EQ(cells.count(), 3) << "one changed row per finding";

    // A new scan drops the run's data but keeps the report flags.
    w.scanSession()->scan();
    EXPECT_TRUE(w.vendorCheck()->vendorProgress().isEmpty());
    EXPECT_TRUE(w.vendorCheck()->vendorRunResults().empty());
    EXPECT_EQ(w.vendorCheck()->vendorTotal(), 0);
    EXPECT_EQ(w.vendorCheck()->vendorPageCount(), 0);
    EXPECT_TRUE(w.showVendorReport());
    ASSERT_TRUE(scanEnded(w));
    // The rescan builds new records, and the findings of the earlier run are not carried over to
    // them.
    EXPECT_FALSE(w.results()[0].vendorFinding);
}

TEST_F(VendorRunTest, AFailingPageIsRequestedOnce)
{
    application("One", "com.example.one");
    application("Two", "com.example.two");
    // Assignments are keyed by bundle identifier; here two identifiers point to the same address.
    Workspace& w = scannedWorkspace({{"com.example.one", page("/fail")}, {"com.example.two", page("/fail")}});
    w.vendorCheck()->checkAllManufacturers();
    ASSERT_TRUE(runEnded(w));
    EXPECT_EQ(requests("/fail"), 1);
    // The page was requested but not loaded, and the page count leaves it out.
    EXPECT_EQ(w.vendorCheck()->vendorPageCount(), 0);
    ASSERT_EQ(w.results().size(), 2u);
    const auto& first = w.results()[0].vendorFinding;
    const auto& second = w.results()[1].vendorFinding;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->status, VendorStatus::failed);
    EXPECT_EQ(second->status, VendorStatus::failed);
    EXPECT_FALSE(first->note.empty());
    // The second entry gets the outcome of the first one's download, down to the same note,
    // instead of trying again.
    EXPECT_EQ(first->note, second->note);
    EXPECT_EQ(first->source, page("/fail"));
}

// The third download stalls; meanwhile the main thread keeps serving its timers, and cancelling ends the run
// with the two entries done before it.
TEST_F(VendorRunTest, CancelDuringTheThirdOfTenDownloads)
{
    SourceOverrides overrides;
    for (int i = 1; i <= 10; ++i) {
        const std::string name = "App" + std::to_string(i + 10); // names sort in page order
        application(name, "com.example." + name);
        overrides["com.example." + name] = page("/page/" + std::to_string(i));
    }
    // Set after SetUp, which clears it, and before the run starts, so that the handler sees it
    // when page 3 is asked for.
    s_stallThird = true;
    Workspace& w = scannedWorkspace(overrides);
    w.vendorCheck()->checkAllManufacturers();
    // The count rises just before the handler stalls, so from here the run is held in its third
    // download.
    ASSERT_TRUE(QTest::qWaitFor([] { return requests("/page/3") == 1; }, 10'000));

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    // Twenty ticks of 5 ms take about 100 ms, far less than the 10 second stall, so the run must
    // still be at its third entry when the progress is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 20; }, 5'000)) << "the main thread waited on the download";
    EXPECT_TRUE(w.vendorCheck()->checkingVendors());
    // Names start at App11 for page 1, so the third entry is App13.
    EXPECT_EQ(w.vendorCheck()->vendorProgress().toStdString(), "Herstellerprüfung 3/10: App13 · Quelle: vendor.test");

    w.vendorCheck()->cancelVendorCheck();
    ASSERT_TRUE(runEnded(w));
    EXPECT_EQ(w.vendorCheck()->vendorProgress(),
              "Online-Prüfung abgebrochen. 2/10 Einträge geprüft; übrige Ergebnisse bleiben unverändert.");
    EXPECT_TRUE(w.vendorCheck()->vendorCancelled());
    EXPECT_TRUE(w.showVendorReport());
    EXPECT_EQ(w.vendorCheck()->vendorRunResults().size(), 2u);
    EXPECT_EQ(w.vendorCheck()->vendorPageCount(), 2);
    // Index 2 is App13, whose download was cut off: it has no finding, although its request is the
    // third in s_total. The page count stays at the two pages that were loaded.
    EXPECT_FALSE(w.results()[2].vendorFinding);
    EXPECT_EQ(s_total, 3);
}

TEST_F(VendorRunTest, OneEntryOnly)
{
    application("One", "com.example.one");
    const std::string two = application("Two", "com.example.two");
    Workspace& w = scannedWorkspace({{"com.example.two", page("/page/1")}});
    // An entry is named by its bundle path, as returned by application().
    w.vendorCheck()->checkManufacturer(QString::fromStdString(two));
    EXPECT_EQ(w.vendorCheck()->vendorTotal(), 1);
    ASSERT_TRUE(runEnded(w));
    EXPECT_EQ(w.vendorCheck()->vendorProgress().toStdString(), done(1));
    EXPECT_TRUE(w.showVendorReport());
    // The list is in name order, so "One" is index 0 and "Two" is index 1.
    EXPECT_FALSE(w.results()[0].vendorFinding);
    EXPECT_TRUE(w.results()[1].vendorFinding);
}

// An assignment that no longer passes validation falls back to the built-in page, or to no source.
TEST_F(VendorRunTest, InvalidOverrideFallsBack)
{
    application("Plain", "com.example.plain");
    application("Word", "com.microsoft.word", "16.89");
    Workspace& w = scannedWorkspace(
        {{"com.example.plain", "http://vendor.test/x"}, {"com.microsoft.word", "https://user@vendor.test/x"}});
    w.vendorCheck()->checkAllManufacturers();
    ASSERT_TRUE(runEnded(w));
    // "Plain" has no built-in page to fall back on, so it ends without a source and without a
    // request. The single request in s_total is Word's built-in page.
    EXPECT_EQ(w.results()[0].vendorFinding->status, VendorStatus::noSource);
    EXPECT_EQ(requests(kMicrosoftPath), 1);
    EXPECT_EQ(s_total, 1);
}

TEST_F(VendorRunTest, NothingStartsDuringAScanOrWithoutEntries)
{
    Workspace& w = workspace(network());
    // With an empty list the call raises the hint that a scan is needed, instead of starting a run
    // over nothing.
    w.vendorCheck()->checkAllManufacturers();
    EXPECT_TRUE(w.showScanRequired());
    EXPECT_FALSE(w.vendorCheck()->checkingVendors());
    EXPECT_TRUE(w.vendorCheck()->vendorProgress().isEmpty());
    // Cleared so that the check further down shows whether the second call raised it again.
    w.setShowScanRequired(false);

    application("One", "com.example.one");
    w.scanSession()->scan();
    // A running scan refuses the check silently: no task, and no hint either, although the list is
    // still empty at this point.
    w.vendorCheck()->checkAllManufacturers();
    EXPECT_FALSE(w.vendorCheck()->checkingVendors());
    EXPECT_EQ(w.vendorCheck()->vendorTask(), nullptr);
    EXPECT_FALSE(w.showScanRequired());
    ASSERT_TRUE(scanEnded(w));
    EXPECT_EQ(s_total, 0);
}

// Saving an assignment persists the whole store, clears the findings of every entry sharing the key (and tells
// the table which rows), and closes the editor.
TEST_F(VendorRunTest, SavingAnOverride)
{
    const std::string word = application("Word", "com.microsoft.word", "16.89");
    application("Other", "com.example.other");
    Workspace& w = scannedWorkspace({{"com.example.other", page("/page/1")}});
    w.vendorCheck()->checkAllManufacturers();
    ASSERT_TRUE(runEnded(w));
    ASSERT_TRUE(w.results()[0].vendorFinding && w.results()[1].vendorFinding);

    w.setSelection(QString::fromStdString(word));
    // Word has no assignment yet, so the editor offers the built-in page's address for the
    // selected entry.
    EXPECT_EQ(w.sourceEditorText().toStdString(),
              "https://ms.test:" + std::to_string(s_server->port()) + kMicrosoftPath + "?nochrome=true");
    w.setEditingSource(true);
    QSignalSpy rows(&w, &Workspace::resultRowsChanged);
    w.saveSourceOverride(QString::fromStdString(page("/page/2")));
    EXPECT_FALSE(w.editingSource());
    EXPECT_EQ(w.sourceEditorText().toStdString(), page("/page/2"));
    EXPECT_EQ(ManufacturerPreferences::loadSources(m_store),
              (SourceOverrides{{"com.example.other", page("/page/1")}, {"com.microsoft.word", page("/page/2")}}));
    ASSERT_EQ(rows.count(), 1);
    // The signal's first argument lists the changed row indexes. "Other" sorts before "Word", so
    // Word is row 1, and the finding in row 0 stays.
    EXPECT_EQ(rows.at(0).at(0).value<std::vector<std::size_t>>(), std::vector<std::size_t>{1});
    EXPECT_TRUE(w.results()[0].vendorFinding);
    EXPECT_FALSE(w.results()[1].vendorFinding);

    // Acts on the entry that is still selected, Word; the assignment of the other identifier
    // remains stored.
    w.removeSourceOverride();
    EXPECT_EQ(ManufacturerPreferences::loadSources(m_store), (SourceOverrides{{"com.example.other", page("/page/1")}}));
}

} // namespace
