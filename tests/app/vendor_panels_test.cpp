// The vendor panels over run results built here: the status panel's states, the report sheet's texts, cards
// and jumps, and the source editor's check, save and removal, driven through the window as a screen reader
// or the keyboard drives them.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>

#include "manufacturer/manufacturer_preferences.h"
#include "manufacturer/vendor_source.h"
#include "tests/app/dark_palette.h"
#include "tests/app/window_fixture.h"
#include "tests/workspace/vendor_records.h"
#include "tests/workspace/workspace_records.h"

namespace {

const std::string kAdvice = "Für diese App ist keine Herstellerquelle hinterlegt. App auswählen und eine offizielle, "
                            "möglichst produktspezifische Kompatibilitätsseite ergänzen.";
const QString kNoSourceInfo = QStringLiteral(
    "Es wurde keine Webseite abgerufen, weil für diese Einträge keine Herstellerquelle hinterlegt ist.");
const QString kFailedInfo = QStringLiteral(
    "Keine Herstellerseite konnte erfolgreich abgerufen werden. Fehler stehen bei den betroffenen Einträgen.");
const QString kInvalidAddress = QStringLiteral("Eine gültige HTTPS-Adresse ohne Zugangsdaten eingeben.");

VendorFinding noSource()
{
    return finding(VendorStatus::noSource, "", kAdvice);
}

class VendorPanelsTest : public WindowTest {
protected:
    // The report of a run over `items`, shown as the run's end shows it.
    void showReport(std::vector<AppResult> items, int pageCount, bool cancelled = false)
    {
        WorkspaceRecords::showScan(shown(), items);
        WorkspaceRecords::showVendorRun(shown(), std::move(items), pageCount, cancelled);
    }

    // The source editor of the entry, opened as its details open it.
    void editSource(const AppResult& app)
    {
        shown().setSelection(QString::fromStdString(app.id()));
        shown().setEditingSource(true);
        QCoreApplication::processEvents();
    }

    // Types `text` into the emptied address field, as the keyboard does.
    void type(const QString& text) const
    {
        auto* field = child<QQuickItem>("sourceAddressField");
        field->setProperty("text", QString());
        field->forceActiveFocus();
        for (const QChar letter : text) {
            QTest::keyClick(m_window, letter.toLatin1());
        }
        QCoreApplication::processEvents();
    }

    [[nodiscard]] QString addressField() const { return child("sourceAddressField")->property("text").toString(); }

    // How many of the report's texts and controls have this name; the table's cells behind the sheet are not
    // counted.
    [[nodiscard]] int countNamed(const QString& name) const
    {
        const AccessibleTree now = tree();
        return int(std::count_if(now.nodes().begin(), now.nodes().end(), [&](const AccessibleNode& node) {
            return node.name == name && node.role != QAccessible::Cell;
        }));
    }
};

TEST_F(VendorPanelsTest, ReportTextsFollowTheRun)
{
    const std::string page = "https://vendor.test/kompatibilitaet";
    struct Case {
        const char* name;
        std::vector<AppResult> items;
        int pageCount;
        bool cancelled;
        QString title;
        QString info; // empty: no info label
        std::vector<QString> shown;
        std::vector<QString> absent;
    };
    const Case cases[] = {
        {"no entry has a source",
         {checkedEntry("Alpha", "", noSource()), checkedEntry("Beta", "", noSource())},
         0,
         false,
         "Ergebnis der Herstellerprüfung",
         kNoSourceInfo,
         {"0 unterschiedliche Webseiten erfolgreich abgerufen · 0 Einträge mit ausgewerteter Quelle · 0 Abruffehler · "
          "2 ohne Quelle",
          "Alpha · 2.1", "Beta · 2.1"},
         {QString::fromStdString(kAdvice), kFailedInfo}},
        {"every fetch failed",
         {checkedEntry("Alpha", "a", finding(VendorStatus::failed, page, "Seite nicht gefunden (404).")),
          checkedEntry("Beta", "", noSource())},
         0,
         false,
         "Ergebnis der Herstellerprüfung",
         kFailedInfo,
         {"Abruf fehlgeschlagen", "Seite nicht gefunden (404).", QString::fromStdString(page)},
         {kNoSourceInfo}},
        {"cancelled after pages were read",
         {checkedEntry("Alpha", "a", finding(VendorStatus::incompatible, page, "Läuft laut Hersteller nicht.")),
          checkedEntry("Beta", "b", finding(VendorStatus::supported, page, "Kompatibel."))},
         1,
         true,
         "Herstellerprüfung abgebrochen",
         "",
         {"Textfund: läuft nicht", "Textfund: kompatibel", "Läuft laut Hersteller nicht.",
          "1 unterschiedliche Webseiten erfolgreich abgerufen · 2 Einträge mit ausgewerteter Quelle · 0 Abruffehler · "
          "0 ohne Quelle"},
         {kNoSourceInfo, kFailedInfo, "Ergebnis der Herstellerprüfung"}},
        {"sources that are no valid secure address",
         {checkedEntry("Alpha", "a", finding(VendorStatus::review, "http://vendor.test/page", "Prüfen.")),
          checkedEntry("Beta", "b", finding(VendorStatus::noStatement, "", "Keine Aussage."))},
         1,
         false,
         "Ergebnis der Herstellerprüfung",
         "",
         {"Aussage manuell prüfen", "Keine macOS-28-Aussage", "Prüfen."},
         {"http://vendor.test/page"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showReport(c.items, c.pageCount, c.cancelled);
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
        int links = 0;
        for (const AccessibleNode& node : report.nodes()) {
            links += node.role == QAccessible::Link && node.name.startsWith(QStringLiteral("http")) ? 1 : 0;
        }
        int valid = 0;
        for (const AppResult& app : c.items) {
            valid += VendorSource::validURL(app.vendorFinding->source) ? 1 : 0;
        }
        EXPECT_EQ(links, valid);
        shown().setShowVendorReport(false);
    }
    // Without sources every card says so, and the advice note stays hidden.
    showReport(cases[0].items, 0);
    EXPECT_EQ(countNamed(QStringLiteral("Keine Quelle hinterlegt")), 2);
}

TEST_F(VendorPanelsTest, PanelHeaderFollowsTheRunAndReopensTheReport)
{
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
        showReport({checkedEntry("Alpha", "", noSource())}, 0, c.cancelled);
        shown().setShowVendorReport(false);
        const AccessibleTree panel = tree();
        EXPECT_TRUE(panel.names(c.header)) << panel.listing();
        EXPECT_EQ(child("vendorPanelIcon")->property("symbol").toString(), QStringLiteral("info.circle"));
        EXPECT_FALSE(child<QQuickItem>("vendorProgressBar")->isVisible());
        EXPECT_TRUE(panel.names(QStringLiteral("0 Webseiten abgerufen · 0 Einträge mit ausgewerteter Quelle · "
                                               "0 Abruffehler · 1 ohne Quelle")));
        press(QAccessible::Button, QStringLiteral("Ergebnis anzeigen"));
        EXPECT_TRUE(shown().showVendorReport());
        shown().setShowVendorReport(false);
    }

    // A run just started: the network icon, the bar over the run's total and no way to a report yet. Read
    // before the event loop takes the run's next step.
    shown().checkAllManufacturers();
    ASSERT_TRUE(shown().checkingVendors());
    EXPECT_EQ(child("vendorPanelTitle")->property("text").toString(), QStringLiteral("Herstellerprüfung läuft"));
    EXPECT_EQ(child("vendorPanelIcon")->property("symbol").toString(), QStringLiteral("network"));
    EXPECT_TRUE(child<QQuickItem>("vendorProgressBar")->isVisible());
    EXPECT_EQ(child("vendorProgressBar")->property("to").toDouble(), 1.0);
    EXPECT_FALSE(child<QQuickItem>("showReportButton")->isVisible());
}

// The panel alone, in states a real run passes too quickly to hold: a total below 1 still gives a bar that can
// fill, and the running state wins over a cancelled flag left from the run before.
TEST_F(VendorPanelsTest, PanelStatesOnItsOwn)
{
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

TEST_F(VendorPanelsTest, ShowInListClearsTheFiltersSelectsTheEntryAndClosesTheReport)
{
    const AppResult hidden = checkedEntry("Hidden Tool", "", noSource());
    showReport({hidden}, 0);
    shown().setSearch(QStringLiteral("nothing matches this"));
    shown().setAttentionOnly(true);
    shown().setWarningsOnly(true);
    shown().setEntryFilter(2);
    ASSERT_TRUE(shown().filteredRows().empty());

    press(QAccessible::Button, QStringLiteral("In Liste zeigen"));
    EXPECT_EQ(shown().search(), QString());
    EXPECT_FALSE(shown().attentionOnly());
    EXPECT_FALSE(shown().warningsOnly());
    EXPECT_EQ(shown().entryFilter(), 0);
    EXPECT_EQ(shown().selection(), QString::fromStdString(hidden.id()));
    EXPECT_EQ(shown().filteredRows().size(), 1u);
    EXPECT_FALSE(shown().showVendorReport());
    EXPECT_EQ(tree().find(QAccessible::Dialog, QStringLiteral("Ergebnis der Herstellerprüfung")), nullptr);
}

TEST_F(VendorPanelsTest, ReportLinkOpensInTheBrowserAndReturnCloses)
{
    const std::string page = "https://vendor.test/kompatibilitaet";
    showReport({checkedEntry("Alpha", "a", finding(VendorStatus::supported, page, "Kompatibel."))}, 1);
    press(QAccessible::Link, QString::fromStdString(page));
    ASSERT_EQ(desktop().opened.size(), 1u);
    EXPECT_EQ(desktop().opened[0], QUrl(QString::fromStdString(page)));
    EXPECT_TRUE(shown().showVendorReport());

    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_FALSE(shown().showVendorReport());
}

TEST_F(VendorPanelsTest, SourceEditorChecksTheAddressAsItIsTyped)
{
    const AppResult app = checkedEntry("Studio Mixer", "com.example.mixer");
    WorkspaceRecords::showScan(shown(), {app});
    editSource(app);
    EXPECT_NE(tree().find(QAccessible::Dialog, QStringLiteral("Herstellerquelle für Studio Mixer")), nullptr)
        << tree().listing();
    EXPECT_EQ(addressField(), QString()); // no assignment and no built-in page
    EXPECT_FALSE(tree().names(kInvalidAddress));
    EXPECT_FALSE(tree().find(QAccessible::Button, QStringLiteral("Speichern"))->enabled);

    struct Case {
        const char* name;
        QString typed;
        bool refused;
    };
    const Case cases[] = {
        {"unencrypted web address", "http://vendor.test/kompatibilitaet", true},
        {"only blanks", "   ", true},
        {"user name in the address", "https://me@vendor.test/", true},
        {"capitals and blanks", "  HTTPS://VENDOR.TEST/Kompatibilitaet  ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(c.typed);
        const AccessibleTree editor = tree();
        EXPECT_EQ(editor.names(kInvalidAddress), c.refused) << editor.listing();
        EXPECT_EQ(editor.find(QAccessible::Button, QStringLiteral("Speichern"))->enabled, !c.refused);
    }

    // Return does not save a refused address; Escape leaves without saving.
    type(QStringLiteral("http://vendor.test/kompatibilitaet"));
    screenshot("source-editor-invalid");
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
    WorkspaceRecords::showScan(shown(), {word, mixer});
    const std::string builtIn = VendorSource::resolve(word, std::nullopt)->url;

    // Each way of saving: pressed or by Return, typed or the offered text; each closes the editor and persists.
    struct Case {
        const char* name;
        const AppResult& app;
        std::optional<QString> typed; // none: keep what the editor offers
        bool byReturn;
        std::string stored;
    };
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
        EXPECT_EQ(ManufacturerPreferences::loadSources(m_store).at(c.app.bundleIdentifier), c.stored);
    }

    // The next opening starts from the stored assignment, not from what was typed before.
    editSource(mixer);
    EXPECT_EQ(addressField(), QStringLiteral("https://vendor.test/neu"));
    press(QAccessible::Button, QStringLiteral("Eigene Zuordnung entfernen"));
    EXPECT_FALSE(shown().editingSource());
    EXPECT_FALSE(ManufacturerPreferences::loadSources(m_store).contains(mixer.bundleIdentifier));
    EXPECT_TRUE(ManufacturerPreferences::loadSources(m_store).contains(word.bundleIdentifier));
}

TEST_F(VendorPanelsTest, ScreenshotsOfTheReportAndThePanel)
{
    const std::string page = "https://helpx.adobe.com/download-install/apps/system-requirements/apps-compatible-macos.html";
    std::vector<AppResult> items = {
        checkedEntry("Photoshop", "com.adobe.Photoshop",
              finding(VendorStatus::incompatible, page,
                      "Die Seite nennt Photoshop 2023 ausdrücklich als nicht lauffähig unter macOS 28.")),
        checkedEntry("Lightroom Classic", "com.adobe.LightroomClassicCC7",
              finding(VendorStatus::supported, page, "Die Seite nennt Lightroom Classic als kompatibel.")),
        checkedEntry("Studio Mixer", "com.example.mixer",
              finding(VendorStatus::failed, "https://vendor.test/kompatibilitaet",
                      "Die Seite konnte nicht geladen werden (Zeitüberschreitung).")),
        checkedEntry("Legacy Synth", "", noSource()),
    };
    for (int i = 0; i < 12; ++i) {
        items.push_back(checkedEntry("Plug-in " + std::to_string(i + 1), "", noSource()));
    }
    showReport(items, 1);
    screenshot("vendor-report");
    shown().setShowVendorReport(false);
    screenshot("vendor-panel");
    shown().setShowVendorReport(true);

    const QPalette light = QGuiApplication::palette();
    QGuiApplication::setPalette(darkPalette());
    screenshot("vendor-report-dark");
    QGuiApplication::setPalette(light);
}

} // namespace
