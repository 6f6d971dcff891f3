// Where the window's parts stand and what the user can do with them at the window's edges: counts of six
// digits, the least window height with every section shown, the scope switch at the panel's edge and the scan's
// path, which can be selected while the scan goes on.
#include <algorithm>
#include <chrono>
#include <memory>
#include <semaphore>
#include <thread>

#include <QQuickItem>

#include "tests/app/window_fixture.h"

namespace {

class WindowLayoutTest : public WindowTest {
protected:
    // Every item in the window with this object name.
    std::vector<QQuickItem*> items(const char* objectName) const
    {
        std::vector<QQuickItem*> found;
        std::vector<QQuickItem*> open{m_window->contentItem()};
        while (!open.empty()) {
            QQuickItem* next = open.back();
            open.pop_back();
            if (next->objectName() == QLatin1String(objectName)) {
                found.push_back(next);
            }
            const QList<QQuickItem*> children = next->childItems();
            open.insert(open.end(), children.begin(), children.end());
        }
        return found;
    }

    static QRectF sceneRect(const QQuickItem& item)
    {
        return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    }
};

TEST_F(WindowLayoutTest, SidebarTitlesStayWholeBesideSixDigitCounts)
{
    std::vector<AppResult> records(100'000);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].name = "Entry " + std::to_string(i);
        records[i].path = "/Applications/Entry " + std::to_string(i) + ".app";
        records[i].kind = i % 2 == 0 ? EntryKind::application : EntryKind::vst3;
        records[i].status = ArchitectureStatus::intelOnly;
        records[i].architectures = "x86_64";
    }
    ASSERT_TRUE(scannedRecords(shown(), std::move(records)));
    QCoreApplication::processEvents();
    const auto titles = items("navigationTitle");
    ASSERT_EQ(titles.size(), 4u);
    for (QQuickItem* title : titles) {
        EXPECT_FALSE(title->property("truncated").toBool()) << title->property("text").toString().toStdString();
    }
    screenshot("sidebar-six-digits");
}

TEST_F(WindowLayoutTest, AtTheLeastHeightTheSectionsDoNotOverlap)
{
    application("Editor", "com.example.editor");
    intelApplication("Legacy Synth");
    ASSERT_TRUE(scanned(shown()));
    shown().setSelection(QString::fromStdString(m_home.path("Applications/Legacy Synth.app")));
    shown().vendorCheck()->checkAllManufacturers();
    ASSERT_TRUE(vendorCheckEnded(shown()));
    shown().setShowVendorReport(false);
    m_window->resize(m_window->minimumWidth(), m_window->minimumHeight());
    QCoreApplication::processEvents();
    auto* sections = item("columnScroller")->property("contentItem").value<QQuickItem*>()->childItems().front();
    sections->polish();
    sections->ensurePolished();
    std::vector<QRectF> shownSections;
    for (QQuickItem* section : sections->childItems()) {
        if (section->isVisible() && section->height() > 0) {
            shownSections.push_back(sceneRect(*section));
        }
    }
    ASSERT_GE(shownSections.size(), 8u);
    std::sort(shownSections.begin(), shownSections.end(), [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
    for (std::size_t i = 1; i < shownSections.size(); ++i) {
        EXPECT_LE(shownSections[i - 1].bottom(), shownSections[i].top() + 0.5) << "section " << i;
    }
    screenshot("least-height");
}

TEST_F(WindowLayoutTest, TheScopeSwitchStandsAtThePanelsEdgeRightOfItsLabel)
{
    QQuickItem* label = item("scopeSwitchLabel");
    ASSERT_NE(label, nullptr);
    const AccessibleTree now = tree();
    const AccessibleNode* node = now.find(QAccessible::CheckBox, QStringLiteral("Ganzen Mac durchsuchen"));
    ASSERT_NE(node, nullptr);
    auto* scopeSwitch = qobject_cast<QQuickItem*>(node->object->object());
    ASSERT_NE(scopeSwitch, nullptr);
    EXPECT_LT(sceneRect(*label).right(), sceneRect(*scopeSwitch).left());
    // Its right edge is the scope panel's content edge: 24 for the column's margin, 16 for the panel's padding.
    EXPECT_NEAR(sceneRect(*scopeSwitch).right(), m_window->width() - 24 - 16, 2);
    // A click on the label toggles the switch.
    const QPoint centre = sceneRect(*label).center().toPoint();
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(shown().scanSession()->wholeMac());
}

TEST_F(WindowLayoutTest, TheScansPathCanBeSelectedAndCopied)
{
    const std::string whole = m_home.path("Applications/Archive/" + std::string(300, 'x') + "/item.vst3");
    const std::string other = m_home.path("Applications/Other.app");
    // A scan that reports one place, then, once told, the next, and stays there until it is cancelled.
    const auto nextPlace = std::make_shared<std::binary_semaphore>(0);
    m_scan.next([=](ScanControl& control, const ProgressObserver& onProgress) {
        const auto cancelled = [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return control.isCancelled();
        };
        ScanProgress at;
        at.path = whole;
        onProgress(at);
        while (!nextPlace->try_acquire()) {
            if (cancelled()) {
                return ScanReport{.apps = {}, .warnings = {}, .cancelled = true};
            }
        }
        at.path = other;
        onProgress(at);
        while (!cancelled()) {
        }
        return ScanReport{.apps = {}, .warnings = {}, .cancelled = true};
    });
    ScanSession& session = *shown().scanSession();
    session.scan();
    ASSERT_TRUE(waitUntil([&] { return session.scanPath() == QString::fromStdString(whole); }));
    QQuickItem* path = item("scanPathText");
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->property("text").toString().contains(QStringLiteral("…"))); // shortened to fit
    QTest::mouseClick(m_window, Qt::LeftButton, {}, sceneRect(*path).center().toPoint());
    EXPECT_TRUE(path->hasActiveFocus());
    // The whole path is selected for copying, and holds still while the scan goes on.
    EXPECT_EQ(path->property("selectedText").toString(), QString::fromStdString(whole));
    nextPlace->release();
    ASSERT_TRUE(waitUntil([&] { return session.scanPath() == QString::fromStdString(other); }));
    EXPECT_EQ(path->property("text").toString(), QString::fromStdString(whole));
    shown().scanSession()->cancelScan();
    EXPECT_TRUE(scanEnded(shown()));
}

} // namespace
