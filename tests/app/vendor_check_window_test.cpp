// A vendor check in the real window against pages served on a loopback port: the status panel while the page is
// still on its way, the report that opens at the end with its counts, and the finding in the table and in the
// entry's details.
#include <atomic>
#include <chrono>
#include <thread>

#include <QQuickItem>

#include "tests/app/window_fixture.h"
#include "tests/support/https_test_server.h"
#include "tests/workspace/loopback_network.h"

namespace {

using namespace std::chrono_literals;

const std::vector<std::string> kHosts = {"ms.test"};

const TestCertificates& certificates()
{
    static const TestCertificates made = TestCertificates::make(kHosts);
    return made;
}

} // namespace

class VendorCheckWindowTest : public WindowTest {
protected:
    static void SetUpTestSuite()
    {
        s_server = new HttpsTestServer(certificates());
        s_server->routes().Get(R"(/.*)", [](const httplib::Request&, httplib::Response& response) {
            // The page is held back until the test has looked at the running check.
            for (int waited = 0; !s_release && waited < 1000; ++waited) {
                if (s_server->stall(10ms)) {
                    break;
                }
            }
            response.set_content("<html><body><p>Word 16.89 is compatible with macOS 28. Further notes for "
                                 "administrators follow here.....</p></body></html>",
                                 "text/html");
        });
        s_server->start();
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    [[nodiscard]] Workspace::Sources network() const override
    {
        return loopbackNetwork(*s_server, certificates(), kHosts, "ms.test");
    }

    // Runs the event loop until `done` holds; false after 20 s.
    static bool eventually(const std::function<bool()>& done)
    {
        for (int waited = 0; waited < 2000 && !done(); ++waited) {
            QTest::qWait(10);
        }
        return done();
    }

    static inline HttpsTestServer* s_server = nullptr;
    static inline std::atomic<bool> s_release = false;
};

TEST_F(VendorCheckWindowTest, StatusPanelReportTableAndDetails)
{
    application("Word", "com.microsoft.word", "16.89");
    application("Plain Tool");
    Workspace& workspace = shown();
    ASSERT_TRUE(scanned(workspace));
    s_release = false;

    press(QAccessible::Button, QStringLiteral("Hersteller online prüfen"));
    ASSERT_TRUE(workspace.vendorCheck()->checkingVendors());
    ASSERT_TRUE(eventually([&] { return tree().names(QStringLiteral("Herstellerprüfung läuft")); }))
        << tree().listing();
    {
        const AccessibleTree running = tree();
        EXPECT_EQ(running.find(QAccessible::Button, QStringLiteral("Ergebnis anzeigen")), nullptr);
        EXPECT_TRUE(running.names(QStringLiteral("Prüft alle erfassten Einträge unabhängig vom Listenfilter. "
                                                 "Intel-Warnungen bleiben in der Architekturspalte sichtbar.")));
        // The check holds the whole vendor section of a selected entry still.
        workspace.setSelection(QString::fromStdString(m_home.path("Applications/Word.app")));
        const AccessibleTree selected = tree();
        const AccessibleNode* check = selected.find(QAccessible::Button, QStringLiteral("Diesen Eintrag online prüfen"));
        ASSERT_NE(check, nullptr);
        EXPECT_FALSE(check->enabled);
    }
    screenshot("vendor-check-running");

    s_release = true;
    ASSERT_TRUE(eventually([&] { return !workspace.vendorCheck()->checkingVendors(); }));
    const AccessibleTree finished = tree();
    EXPECT_TRUE(finished.names(QStringLiteral("Herstellerprüfung abgeschlossen"))) << finished.listing();
    EXPECT_TRUE(workspace.showVendorReport());
    EXPECT_TRUE(finished.names(QStringLiteral("Ergebnis der Herstellerprüfung"))) << finished.listing();
    EXPECT_TRUE(finished.names(QStringLiteral("1 unterschiedliche Webseiten erfolgreich abgerufen · 1 Einträge mit "
                                              "ausgewerteter Quelle · 0 Abruffehler · 1 ohne Quelle")))
        << finished.listing();
    screenshot("vendor-report-after-check");
    press(QAccessible::Button, QStringLiteral("Schließen"));
    EXPECT_FALSE(workspace.showVendorReport());

    // The finding in the table's vendor column and in the details of the selected entry.
    const AccessibleTree after = tree();
    const AccessibleNode* cell = after.find(QAccessible::Cell, QStringLiteral("Textfund: kompatibel"));
    ASSERT_NE(cell, nullptr) << after.listing();
    EXPECT_FALSE(cell->description.isEmpty());
    EXPECT_TRUE(after.names(QStringLiteral("Keine Quelle hinterlegt")));
    EXPECT_TRUE(after.find(QAccessible::Button, QStringLiteral("Diesen Eintrag online prüfen"))->enabled);
    EXPECT_NE(after.find(QAccessible::StaticText, QStringLiteral("Textfund: kompatibel")), nullptr)
        << after.listing();
    bool fetchedShown = false;
    for (const AccessibleNode& node : after.nodes()) {
        fetchedShown = fetchedShown || node.name.startsWith(QStringLiteral("Abgerufen: "));
    }
    EXPECT_TRUE(fetchedShown);
}
