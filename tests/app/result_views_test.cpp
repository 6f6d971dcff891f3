// The results table and the entry details over records built here, not scanned: every verdict, kind and vendor
// finding the views draw differently, read as a screen reader and the eye find them — accessible names, which
// texts are there, and the colours the rules give.
#include <algorithm>

#include <QDateTime>
#include <QLocale>
#include <QQuickItem>

#include "app/app_palette.h"
#include "tests/app/window_fixture.h"
#include "tests/workspace/vendor_records.h"
#include "workspace/display_text.h"
#include "workspace/results_model.h"

namespace {

// The four advice texts are written out in full and looked up as static text, so a changed word in
// the view has to be changed here too.
const QString kBrowserAdvice = QStringLiteral(
    "Browser-Erweiterung: Web-Code und gepackte Erweiterungen erlauben keine verlässliche "
    "macOS-Kompatibilitätsbewertung anhand der Prozessorarchitektur. Browser-Version, Erweiterungs-API und "
    "Herstellerangaben manuell prüfen.");
const QString kDriverAdvice = QStringLiteral("Treiber/Systemkompatibilität separat beim Hersteller prüfen. Eine "
                                             "passende Prozessorarchitektur ist keine Freigabe für macOS 28.");
const QString kExtensionAdvice = QStringLiteral("Intel-Code innerhalb der Erweiterung gefunden. Kann optional sein; "
                                                "Host- und Herstellerkompatibilität prüfen.");
const QString kRosettaAdvice = QStringLiteral(
    "Intel-/Rosetta-Risiko: Die allgemeine Rosetta-Unterstützung endet nach macOS 27. Einzelne ältere Spiele sind "
    "ausgenommen. Hersteller nach Apple-Silicon-Version fragen; 32-Bit-Intel-Apps laufen bereits heute nicht mehr.");

// The path is built from the name, and selection goes by path, so names must differ within one
// list. The verdict is given, not worked out: `intelOnly` reads "x86_64" in the architecture
// column and any other status, `universal` included, reads "arm64".
AppResult record(const std::string& name, EntryKind kind, ArchitectureStatus status,
                 std::vector<std::string> components = {}, std::optional<VendorFinding> finding = std::nullopt)
{
    return AppResult{.name = name,
                     .version = "2.1",
                     .path = "/Library/Test/" + name,
                     .status = status,
                     .components = std::move(components),
                     .architectures = status == ArchitectureStatus::intelOnly ? "x86_64" : "arm64",
                     .vendorFinding = finding,
                     .kind = kind};
}

const std::string kSource = "https://vendor.test/support";
// Comes back as the description of the vendor cell and as a text in the details.
const std::string kNote = "Eine Aussage des Herstellers.";

} // namespace

// Tests feed records in as a scan's result through `show`, then check them two ways: through the
// drawn items, found by object name or by the row's `name` property, for colours and order, and
// through the accessibility tree for roles, names and descriptions. A tree is a snapshot, so a
// test takes a new one after a change it wants to see.
class ResultViewsTest : public WindowTest {
protected:
    void show(std::vector<AppResult> records)
    {
        // The records must have arrived and been drawn before `row` or a tree can find them.
        ASSERT_TRUE(scannedRecords(shown(), std::move(records)));
        ASSERT_TRUE(rendered());
    }

    // The table's row that shows the entry with this name; none when it is not drawn.
    QQuickItem* row(const QString& name) const
    {
        // Lets pending changes reach the list before its rows are read.
        QCoreApplication::processEvents();
        auto* rows = child<QQuickItem>("resultRows");
        if (rows == nullptr) {
            return nullptr;
        }
        // The list makes its rows when it is laid out, which need not have happened since the list changed.
        rows->ensurePolished();
        // The rows are children of the list's content item, not of the list itself. Hidden ones
        // are skipped because the list keeps rows for reuse, and such a row may still carry an
        // earlier entry's name.
        for (QQuickItem* item : rows->property("contentItem").value<QQuickItem*>()->childItems()) {
            if (item->isVisible() && item->property("name").toString() == name) {
                return item;
            }
        }
        return nullptr;
    }

    // A missing cell gives an invalid colour, so a comparison with a drawn colour fails instead of
    // following a null pointer.
    static QColor colour(const QQuickItem& row, const char* cell)
    {
        const auto* item = row.findChild<QQuickItem*>(QLatin1String(cell));
        return item ? item->property("color").value<QColor>() : QColor();
    }

    // The entries the table lists, top to bottom, as its rows are drawn.
    std::vector<QString> listedNames() const
    {
        QCoreApplication::processEvents();
        auto* rows = child<QQuickItem>("resultRows");
        rows->ensurePolished();
        std::vector<std::pair<qreal, QString>> drawn;
        for (QQuickItem* item : rows->property("contentItem").value<QQuickItem*>()->childItems()) {
            // Children without a `name` property are not entries and are left out; an entry with
            // an empty name would still count.
            if (item->isVisible() && item->property("name").isValid()) {
                drawn.emplace_back(item->y(), item->property("name").toString());
            }
        }
        // Child order need not be the order on screen, so the vertical position decides. Pairs
        // compare `y` first and the name only on a tie.
        std::sort(drawn.begin(), drawn.end());
        std::vector<QString> names;
        for (const auto& [y, name] : drawn) {
            names.push_back(name);
        }
        return names;
    }
};

TEST_F(ResultViewsTest, TableColoursAndIconsFollowTheWarningAndTheFinding)
{
    // Red and orange come from the palette; primary and secondary are whatever the drawn row
    // itself gives as `ink` and `secondary`.
    enum class Ink { red, primary, secondary, orange };
    struct Case {
        AppResult app;
        const char* symbol;
        const char* iconLabel;
        Ink name;
        Ink kind;
        const char* vendorText;
        Ink vendor;
        const char* vendorHelp;
    };
    // The warning look (triangle, red name and red kind) has two sources: an Intel-only verdict,
    // as in Legacy Synth, or an incompatible finding, as in Old Tool, which is universal. An
    // unsupported finding, as in Capture, turns just the vendor cell orange and leaves the usual
    // icon and name. The vendor texts must stay different from case to case, because the cell is
    // later looked up by its text.
    const Case cases[] = {
        {record("Legacy Synth", EntryKind::application, ArchitectureStatus::intelOnly, {},
                finding(VendorStatus::review, kSource, kNote)),
         "exclamationmark.triangle.fill", "Warnung", Ink::red, Ink::red, "Aussage manuell prüfen", Ink::orange,
         "Eine Aussage des Herstellers."},
        {record("Modern Editor", EntryKind::application, ArchitectureStatus::appleSilicon), "app", "Programm",
         Ink::primary, Ink::secondary, "Nicht geprüft", Ink::secondary, "Noch keine Online-Prüfung durchgeführt."},
        {record("Reverb", EntryKind::audioUnit, ArchitectureStatus::universal, {},
                finding(VendorStatus::supported, kSource, kNote)),
         "puzzlepiece.extension", "Audio Unit", Ink::primary, Ink::secondary, "Textfund: kompatibel", Ink::secondary,
         "Eine Aussage des Herstellers."},
        {record("Old Tool", EntryKind::application, ArchitectureStatus::universal, {},
                finding(VendorStatus::incompatible, kSource, kNote)),
         "exclamationmark.triangle.fill", "Warnung", Ink::red, Ink::red, "Textfund: läuft nicht", Ink::red,
         "Eine Aussage des Herstellers."},
        {record("Capture", EntryKind::application, ArchitectureStatus::universal, {},
                finding(VendorStatus::unsupported, kSource, kNote)),
         "app", "Programm", Ink::primary, Ink::secondary, "Textfund: nicht unterstützt", Ink::orange,
         "Eine Aussage des Herstellers."},
    };
    std::vector<AppResult> records;
    for (const Case& c : cases) {
        records.push_back(c.app);
    }
    show(records);
    const AppPalette palette;
    // One snapshot serves all cases, since the five rows are drawn together and nothing changes
    // during the loop.
    const AccessibleTree now = tree();
    for (const Case& c : cases) {
        const QString name = QString::fromStdString(c.app.name);
        SCOPED_TRACE(c.app.name);
        const QQuickItem* drawn = row(name);
        ASSERT_NE(drawn, nullptr);
        const auto ink = [&](Ink which) {
            switch (which) {
            case Ink::red: return palette.red();
            case Ink::orange: return palette.orange();
            case Ink::primary: return drawn->property("ink").value<QColor>();
            case Ink::secondary: return drawn->property("secondary").value<QColor>();
            }
            // The switch covers all four inks; this return is there for a value outside the
            // enumeration.
            return QColor();
        };
        EXPECT_EQ(drawn->property("symbol").toString(), QLatin1String(c.symbol));
        EXPECT_EQ(colour(*drawn, "nameCell"), ink(c.name));
        EXPECT_EQ(colour(*drawn, "kindCell"), ink(c.kind));
        EXPECT_EQ(colour(*drawn, "vendorCell"), ink(c.vendor));
        // Primary is read from the row, so the comparison above would also hold if the row's own
        // ink were red. This rules that out for entries without a warning.
        if (c.name == Ink::primary) {
            EXPECT_NE(colour(*drawn, "nameCell"), palette.red());
        }

        // A screen reader reads the row: the icon's label and the six cells.
        EXPECT_NE(now.find(QAccessible::Graphic, QLatin1String(c.iconLabel)), nullptr) << c.iconLabel;
        const QString cells[] = {name,
                                 qText(rawValue(c.app.kind)),
                                 QStringLiteral("2.1"),
                                 QString::fromUtf8(rawValue(c.app.status)),
                                 QString::fromUtf8(c.vendorText),
                                 QString::fromStdString(c.app.architectures)};
        for (const QString& cell : cells) {
            EXPECT_NE(now.find(QAccessible::Cell, cell), nullptr) << cell.toStdString() << '\n' << now.listing();
        }
        // Found by text across the whole table; as no two cases share a vendor text, the
        // description belongs to this row.
        const AccessibleNode* vendor = now.find(QAccessible::Cell, QString::fromUtf8(c.vendorText));
        ASSERT_NE(vendor, nullptr);
        EXPECT_EQ(vendor->description, QString::fromUtf8(c.vendorHelp));
    }
}

// Pressing goes through the accessible cell, as a screen reader would do it. The selection that
// results is the entry's path, and the row, the heading and the Finder button must all agree with
// it.
TEST_F(ResultViewsTest, PressingANameSelectsItsRowAndTheDetailsShowIt)
{
    show({record("Alpha", EntryKind::application, ArchitectureStatus::appleSilicon),
          record("Beta", EntryKind::vst3, ArchitectureStatus::intelOnly)});
    press(QAccessible::Cell, QStringLiteral("Beta"));
    EXPECT_EQ(shown().selection(), QStringLiteral("/Library/Test/Beta"));
    EXPECT_TRUE(row(QStringLiteral("Beta"))->property("selected").toBool());
    EXPECT_FALSE(row(QStringLiteral("Alpha"))->property("selected").toBool());
    const AccessibleTree now = tree();
    // The heading joins name and version, the line below it kind and path.
    EXPECT_NE(now.find(QAccessible::Heading, QStringLiteral("Beta · 2.1")), nullptr) << now.listing();
    EXPECT_NE(now.find(QAccessible::StaticText, QStringLiteral("VST3 · /Library/Test/Beta")), nullptr);

    press(QAccessible::Button, QStringLiteral("Im Finder zeigen"));
    // Fatal, because `front()` on an empty list is undefined.
    ASSERT_EQ(desktop().revealed.size(), 1u);
    EXPECT_EQ(desktop().revealed.front(), QStringLiteral("/Library/Test/Beta"));
}

TEST_F(ResultViewsTest, EmptyStateHeadlines)
{
    // Gives whichever of the two headlines is in the tree, or an empty string when neither is,
    // which stands for no overlay.
    const auto headline = [this] {
        const AccessibleTree now = tree();
        for (const QString& text :
             {QStringLiteral("Ein klarer Blick auf deine Apps."), QStringLiteral("Keine Einträge gefunden")}) {
            if (now.find(QAccessible::Heading, text) != nullptr) {
                return text;
            }
        }
        return QString();
    };
    // Before any scan the list is empty as well, yet the headline differs from that of a scan that
    // found nothing.
    EXPECT_EQ(headline(), QStringLiteral("Ein klarer Blick auf deine Apps."));
    // A finished scan with no records, as opposed to no scan.
    show({});
    EXPECT_EQ(headline(), QStringLiteral("Keine Einträge gefunden"));
    show({record("Alpha", EntryKind::application, ArchitectureStatus::appleSilicon)});
    EXPECT_EQ(headline(), QString());
    // A search that matches nothing empties the table but the list is not empty: no overlay.
    shown().setSearch(QStringLiteral("zzz"));
    // The model holds the filtered rows, so it drops to 0 while the one scanned record remains.
    // The overlay has to follow the records, not the row count.
    EXPECT_EQ(shown().resultsModel()->rowCount(), 0);
    EXPECT_EQ(headline(), QString());
    EXPECT_FALSE(child<QQuickItem>("emptyState")->isVisible());
}

// The columns must not sort. The start order Zeta, Alpha, Mu is neither ascending (Alpha, Mu,
// Zeta) nor descending (Zeta, Mu, Alpha), so a sort by name in either direction would show.
TEST_F(ResultViewsTest, HeaderClicksKeepTheListOrder)
{
    show({record("Zeta", EntryKind::application, ArchitectureStatus::appleSilicon),
          record("Alpha", EntryKind::vst, ArchitectureStatus::intelOnly),
          record("Mu", EntryKind::audioUnit, ArchitectureStatus::universal)});
    const std::vector<QString> before = listedNames();
    ASSERT_EQ(before, (std::vector<QString>{QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mu")}));
    auto* header = child<QQuickItem>("tableHeader");
    ASSERT_NE(header, nullptr);
    for (QQuickItem* column : header->childItems()) {
        // Clicks are given in window coordinates, so the column's centre is mapped out of its own.
        const QPointF centre = column->mapToScene(QPointF(column->width() / 2, column->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
        // Twice for each column, because a sorting header usually turns the direction round on the
        // second click.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }
    EXPECT_EQ(listedNames(), before);
}

TEST_F(ResultViewsTest, AdviceTextsFollowKindVerdictAndComponents)
{
    struct Case {
        AppResult app;
        bool warning;
        bool browser;
        bool driver;
        bool extension;
        bool rosetta;
        const char* components; // the disclosure group's label, or none
    };
    // No case expects more than one of the four advice texts. Intel Driver is Intel-only but gets
    // the driver advice in place of the Rosetta one. Intel components alone do not warn: Mixed App
    // has two and shows neither warning nor advice, while Mixed Plug-in and Mixed Driver, with the
    // same verdict, show the warning and the extension advice. Kernel Helper and Ad Blocker show
    // that advice can appear without a warning.
    const Case cases[] = {
        {record("Intel App", EntryKind::application, ArchitectureStatus::intelOnly), true, false, false, false, true,
         nullptr},
        {record("Intel Driver", EntryKind::driver, ArchitectureStatus::intelOnly), true, false, true, false, false,
         nullptr},
        {record("Kernel Helper", EntryKind::kernelExtension, ArchitectureStatus::appleSilicon), false, false, true,
         false, false, nullptr},
        {record("Ad Blocker", EntryKind::browser, ArchitectureStatus::universal), false, true, false, false, false,
         nullptr},
        {record("Mixed App", EntryKind::application, ArchitectureStatus::intelComponents, {"a.dylib", "b.dylib"}),
         false, false, false, false, false, "2 Intel-Komponenten – können optional oder unbenutzt sein"},
        {record("Mixed Plug-in", EntryKind::vst3, ArchitectureStatus::intelComponents, {"x.bundle"}), true, false,
         false, true, false, "1 Intel-Komponenten – können optional oder unbenutzt sein"},
        {record("Mixed Driver", EntryKind::systemExtension, ArchitectureStatus::intelComponents, {"d.dext"}), true,
         false, false, true, false, "1 Intel-Komponenten – können optional oder unbenutzt sein"},
    };
    std::vector<AppResult> records;
    for (const Case& c : cases) {
        records.push_back(c.app);
    }
    show(records);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app.name);
        // The window stays the same throughout, so the details change from one entry to the next
        // in place, and anything left over from the previous entry would fail the checks below.
        shown().setSelection(QString::fromStdString(c.app.path));
        const AccessibleTree now = tree();
        EXPECT_EQ(now.find(QAccessible::StaticText, QStringLiteral("Warnung")) != nullptr, c.warning);
        EXPECT_EQ(now.find(QAccessible::StaticText, kBrowserAdvice) != nullptr, c.browser);
        EXPECT_EQ(now.find(QAccessible::StaticText, kDriverAdvice) != nullptr, c.driver);
        EXPECT_EQ(now.find(QAccessible::StaticText, kExtensionAdvice) != nullptr, c.extension);
        EXPECT_EQ(now.find(QAccessible::StaticText, kRosettaAdvice) != nullptr, c.rosetta);
        // The label starts with the number of components, 2 for Mixed App and 1 for Mixed Plug-in,
        // with the same wording for both. Cases without components expect no such button.
        const AccessibleNode* group =
            c.components ? now.find(QAccessible::Button, QString::fromUtf8(c.components)) : nullptr;
        EXPECT_EQ(group != nullptr, c.components != nullptr) << now.listing();
        if (group) {
            // Collapsed when the entry is first shown; pressed, it lists the components one a line.
            QStringList lines;
            for (const std::string& component : c.app.components) {
                lines.append(QString::fromStdString(component));
            }
            // Mixed App's group is opened by this loop before Mixed Plug-in is selected, so this
            // also checks that an opened group does not stay open for the next entry.
            EXPECT_FALSE(group->checked);
            EXPECT_FALSE(now.names(lines.join(QLatin1Char('\n'))));
            // The leading colons pick the free function that presses a node already found; inside
            // the fixture the plain name means the member that searches by role and name. `group`
            // points into `now`, which therefore has to outlive this call.
            ASSERT_TRUE(::press(*group));
            // Needs a new tree, since `now` was taken while the group was closed. For Mixed App
            // the text is "a.dylib" and "b.dylib" joined by a line break, as one name.
            EXPECT_TRUE(tree().names(lines.join(QLatin1Char('\n'))));
        }
    }
}

// The heading keeps its separator and the space after it when there is no version, so the expected
// name ends in a space.
TEST_F(ResultViewsTest, AnEmptyVersionLeavesTheSeparatorAlone)
{
    AppResult app = record("Versionless", EntryKind::application, ArchitectureStatus::appleSilicon);
    app.version.clear();
    show({app});
    shown().setSelection(QString::fromStdString(app.path));
    EXPECT_NE(tree().find(QAccessible::Heading, QStringLiteral("Versionless · ")), nullptr);
}

TEST_F(ResultViewsTest, VendorSectionBySourceAndFinding)
{
    const QString noSource = QStringLiteral(
        "Keine Herstellerquelle hinterlegt. Über „Quelle ändern“ eine offizielle Support-Seite ergänzen.");
    const QString notYet = QStringLiteral("Noch nicht online geprüft. Der Abruf erfolgt erst per Klick.");
    struct Case {
        const char* name;
        const char* identifier;
        std::optional<VendorFinding> finding;
        // A keyword, "no source" or "not yet", not the wording on screen; it picks which of the
        // two texts above must be present.
        const char* missingText; // the text without a finding, or none
        bool checkable;          // "Diesen Eintrag online prüfen" enabled
        const char* link;        // the source link's text, or none
        bool evidence;
        bool red; // the status drawn in red
    };
    // The link and the check button depend on a source known for the bundle identifier, not on the
    // finding: Failing has a finding that carries a source address, but no identifier, and gets
    // neither. A finding of any status, even a failed one, replaces both missing texts. The
    // evidence box is expected for Excel alone, whose finding is built with an evidence text.
    const Case cases[] = {
        {"Plain Tool", "", std::nullopt, "no source", false, nullptr, false, false},
        {"Word", "com.microsoft.word", std::nullopt, "not yet", true, "support.microsoft.com", false, false},
        {"Excel", "com.microsoft.excel",
         finding(VendorStatus::incompatible, kSource, "Läuft nicht.", "nicht kompatibel"), nullptr, true,
         "support.microsoft.com", true, true},
        {"Zoom", "us.zoom.xos", finding(VendorStatus::unsupported, kSource, kNote), nullptr, true, "support.zoom.com",
         false, false},
        {"Photo Tool", "com.adobe.photo", finding(VendorStatus::supported, kSource, "Kompatibel."), nullptr, true,
         "helpx.adobe.com", false, false},
        {"Failing", "", finding(VendorStatus::failed, kSource, "Abruf fehlgeschlagen: 404"), nullptr, false, nullptr,
         false, false},
    };
    std::vector<AppResult> records;
    for (const Case& c : cases) {
        AppResult app = record(c.name, EntryKind::application, ArchitectureStatus::appleSilicon, {}, c.finding);
        app.bundleIdentifier = c.identifier;
        records.push_back(app);
    }
    show(records);
    // Counted by index because `records` runs parallel to `cases` and holds the paths.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        shown().setSelection(QString::fromStdString(records[i].path));
        const AccessibleTree now = tree();
        const AccessibleNode* check = now.find(QAccessible::Button, QStringLiteral("Diesen Eintrag online prüfen"));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->enabled, c.checkable);
        ASSERT_NE(now.find(QAccessible::Button, QStringLiteral("Quelle ändern …")), nullptr);
        EXPECT_TRUE(now.find(QAccessible::Button, QStringLiteral("Quelle ändern …"))->enabled);
        // The null check comes first because a `string_view` must not be built from a null
        // pointer; the view then compares the characters, where two `const char*` would compare
        // addresses.
        EXPECT_EQ(now.names(noSource), c.missingText && std::string_view(c.missingText) == "no source");
        EXPECT_EQ(now.names(notYet), c.missingText && std::string_view(c.missingText) == "not yet");
        EXPECT_EQ(now.find(QAccessible::Link, QString::fromUtf8(c.link ? c.link : "")) != nullptr, c.link != nullptr);
        EXPECT_EQ(now.names(QStringLiteral("Hinterlegte Herstellerquelle:")), c.link != nullptr);
        // The box is looked up for all cases, including those without a finding, so the view has
        // to keep the item and hide it, not remove it.
        EXPECT_EQ(item("evidenceBox")->isVisible(), c.evidence);
        // Without a finding there is no status, note or fetch time to look for.
        if (c.finding) {
            const QString status = qText(rawValue(c.finding->status));
            EXPECT_TRUE(now.names(status)) << status.toStdString();
            EXPECT_TRUE(now.names(QString::fromStdString(c.finding->note)));
            // Compared as yes or no: an incompatible finding must be red, and for the others any
            // colour but red will do.
            EXPECT_EQ(item("findingStatus")->property("color").value<QColor>() == AppPalette().red(), c.red);
            // The German numeric date with its four-digit year, the short time; in local time.
            EXPECT_TRUE(
                now.names(QStringLiteral("Abgerufen: ") +
                          QDateTime::fromSecsSinceEpoch(1'765'000'000).toString(QStringLiteral("d.M.yyyy, HH:mm"))))
                << now.listing();
        }
        if (c.link) {
            press(QAccessible::Link, QString::fromUtf8(c.link));
            ASSERT_FALSE(desktop().opened.empty());
            // `opened` grows over the whole loop, so the newest entry is the one this press added.
            // The link's text must equal the host of the address it opens.
            EXPECT_EQ(desktop().opened.back().host(), QString::fromUtf8(c.link));
        }
    }
    // Failing is still selected here, so this also shows that a source can be entered for an entry
    // that has none.
    press(QAccessible::Button, QStringLiteral("Quelle ändern …"));
    EXPECT_TRUE(shown().editingSource());
}

TEST_F(ResultViewsTest, DuringAScanTheVendorSectionRestsButTheFileManagerStillOpens)
{
    AppResult word = record("Word", EntryKind::application, ArchitectureStatus::intelOnly);
    word.bundleIdentifier = "com.microsoft.word";
    // The scan reports this record and then stays running, which gives the test a steady state
    // with a result on show and the scan not over.
    m_scan.nextHolds({word});
    shown().scanSession()->scan();
    // Results arrive through the event loop, so the test has to wait for the record before
    // selecting it.
    ASSERT_TRUE(waitUntil([this] { return shown().results().size() == 1; }));
    shown().setSelection(QString::fromStdString(word.path));
    const AccessibleTree now = tree();
    for (const QString& name : {QStringLiteral("Quelle ändern …"), QStringLiteral("Diesen Eintrag online prüfen")}) {
        const AccessibleNode* button = now.find(QAccessible::Button, name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        EXPECT_FALSE(button->enabled) << name.toStdString();
    }
    const AccessibleNode* link = now.find(QAccessible::Link, QStringLiteral("support.microsoft.com"));
    ASSERT_NE(link, nullptr);
    // The link is still shown during the scan, but cannot be used.
    EXPECT_FALSE(link->enabled);
    // Whether the press on a disabled link is reported as done is left open; what counts is that
    // it opens nothing.
    EXPECT_FALSE(::press(*link) && !desktop().opened.empty());
    EXPECT_TRUE(desktop().opened.empty());
    // Showing the file does not depend on the scan being over, so this button still works.
    press(QAccessible::Button, QStringLiteral("Im Finder zeigen"));
    EXPECT_EQ(desktop().revealed.size(), 1u);
    // The held scan has to be ended here, and its end waited for, so that none is running when the
    // fixture is taken down.
    shown().scanSession()->cancelScan();
    EXPECT_TRUE(scanEnded(shown()));
}

// What a screen reader finds of the table is what the eye sees: after a search, a page change or another list,
// the rows the list keeps for reuse leave the accessibility tree and none of them reads as selected.
TEST_F(ResultViewsTest, OnlyTheShownRowsReachTheAccessibilityTree)
{
    std::vector<AppResult> records;
    std::vector<QString> names;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Entry" + std::to_string(i);
        // Entry3 alone is Intel-only, which makes it the one row left under the warnings page
        // later on.
        records.push_back(record(name, i % 2 == 0 ? EntryKind::application : EntryKind::vst3,
                                 i == 3 ? ArchitectureStatus::intelOnly : ArchitectureStatus::appleSilicon));
        names.push_back(QString::fromStdString(name));
    }
    show(records);
    shown().setSelection(QStringLiteral("/Library/Test/Entry4"));

    // The name cells the tree holds, and those of them it reads as selected.
    const auto cells = [&] {
        const AccessibleTree now = tree();
        std::vector<QString> shownNames;
        std::vector<QString> selected;
        for (const AccessibleNode& node : now.nodes()) {
            // A row has several cells; matching against the entry names keeps one for each row and
            // drops kind, version and the rest.
            if (node.role == QAccessible::Cell && std::find(names.begin(), names.end(), node.name) != names.end()) {
                shownNames.push_back(node.name);
                // Asked of the live object, so the state is the current one and not a stored copy.
                if (node.object->state().selected) {
                    selected.push_back(node.name);
                }
            }
        }
        // Sorted so that the expected lists do not depend on the order in which the tree is
        // walked.
        std::sort(shownNames.begin(), shownNames.end());
        return std::pair(shownNames, selected);
    };
    EXPECT_EQ(cells().first.size(), 10u);
    EXPECT_EQ(cells().second, std::vector<QString>{QStringLiteral("Entry4")});

    shown().setSearch(QStringLiteral("Entry7"));
    EXPECT_EQ(cells().first, std::vector<QString>{QStringLiteral("Entry7")});
    // The selected Entry4 is filtered out; the row now showing Entry7 must not have kept its
    // selected state.
    EXPECT_TRUE(cells().second.empty());

    // Cleared first, since a search for Entry7 would hide Entry3 on the warnings page.
    shown().setSearch(QString());
    press(QAccessible::Button, QStringLiteral("Warnungen"));
    EXPECT_EQ(cells().first, std::vector<QString>{QStringLiteral("Entry3")});
    EXPECT_TRUE(cells().second.empty());

    press(QAccessible::Button, QStringLiteral("Alle Einträge"));
    EXPECT_EQ(cells().first.size(), 10u);
    // A new, shorter list: eight of the ten rows must leave the tree, and Entry4, selected
    // earlier, is no longer among the entries.
    show({records[0], records[1]});
    EXPECT_EQ(cells().first, (std::vector<QString>{QStringLiteral("Entry0"), QStringLiteral("Entry1")}));
    EXPECT_TRUE(cells().second.empty());
}
