// One real main window over a temporary home folder, for the window's tests: the QML module as the executable
// loads it, with desktop services whose panels answer what the test scripted. The workspace fixture supplies
// the home folder, its bundles and the wait for a scan's end; each test fails on any QML message.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include "app/desktop_services.h"
#include "app/kelvara_app.h"
#include "tests/app/accessible_tree.h"
#include "tests/app/qml_messages.h"
#include "tests/workspace/workspace_fixture.h"

class ScriptedDesktop final : public DesktopServices {
public:
    using DesktopServices::DesktopServices;

    std::optional<QString> saveLocation(const QString&) override { return saveAnswer; }
    std::optional<QList<QUrl>> chooseFolders() override { return folderAnswer; }
    void reveal(const QString& path) override { revealed.push_back(path); }
    void openLink(const QUrl& url) override { opened.push_back(url); }

    std::optional<QString> saveAnswer;
    std::optional<QList<QUrl>> folderAnswer;
    std::vector<QString> revealed;
    std::vector<QUrl> opened;
};

class WindowTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_app = std::make_unique<KelvaraApp>(
            m_engine, m_store,
            [this] {
                auto desktop = std::make_unique<ScriptedDesktop>(QString::fromStdString(m_home.path()));
                m_desktops.push_back(desktop.get());
                return desktop;
            },
            withScript(network()));
        m_window = m_app->openWindow();
        ASSERT_NE(m_window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    }

    // Where the window's vendor check goes; nowhere reachable unless a test serves pages.
    [[nodiscard]] virtual Workspace::Sources network() const { return {}; }

    void TearDown() override
    {
        m_app.reset();
        const QStringList messages = QmlMessages::take();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    }

    [[nodiscard]] Workspace& shown() const { return *m_window->property("workspace").value<Workspace*>(); }
    [[nodiscard]] ScriptedDesktop& desktop() const { return *m_desktops.front(); }
    [[nodiscard]] AccessibleTree tree() const
    {
        QCoreApplication::processEvents();
        return AccessibleTree(*m_window);
    }
    template <class T = QObject> [[nodiscard]] T* child(const char* objectName) const
    {
        return m_window->findChild<T*>(QLatin1String(objectName));
    }

    // An item by its object name, found through the visual tree: items a view makes on demand (list rows, the
    // details pane) are not the window's QObject children.
    [[nodiscard]] QQuickItem* item(const char* objectName) const
    {
        std::vector<QQuickItem*> open{m_window->contentItem()};
        while (!open.empty()) {
            QQuickItem* next = open.back();
            open.pop_back();
            if (next->objectName() == QLatin1String(objectName)) {
                return next;
            }
            const QList<QQuickItem*> children = next->childItems();
            open.insert(open.end(), children.begin(), children.end());
        }
        return nullptr;
    }

    // Runs the event loop until the window has drawn a frame: what changed before is then laid out and drawn.
    bool rendered() const
    {
        QSignalSpy swapped(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        return swapped.wait(10'000);
    }

    // Presses the control with this role and name; fails the test when there is none or it is disabled.
    void press(QAccessible::Role role, const QString& name) const
    {
        const AccessibleTree now = tree();
        const AccessibleNode* node = now.find(role, name);
        ASSERT_NE(node, nullptr) << name.toStdString() << " missing in\n" << now.listing();
        ASSERT_TRUE(node->enabled) << name.toStdString();
        ASSERT_TRUE(::press(*node)) << name.toStdString();
        QCoreApplication::processEvents();
    }

    // Runs the event loop until `done` holds, checking again whenever the scan reports or ends; false after 10 s.
    bool waitUntil(const std::function<bool()>& done) const
    {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto check = [&] {
            if (done()) {
                loop.quit();
            }
        };
        QObject::connect(shown().scanSession(), &ScanSession::scanProgressChanged, &loop, check);
        QObject::connect(shown().scanSession(), &ScanSession::scanningChanged, &loop, check);
        timeout.start(10'000);
        if (!done()) {
            loop.exec();
        }
        return done();
    }

    // The window as it is drawn now, saved as NAME.png in the screenshot folder for people to look at; it must
    // be the window's size and not blank.
    void screenshot(const char* name) const
    {
        SCOPED_TRACE(name);
        const QDir folder(QStringLiteral(KELVARA_SCREENSHOT_DIR));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        QCoreApplication::processEvents();
        const QImage image = m_window->grabWindow();
        EXPECT_EQ(image.size(), m_window->size() * m_window->devicePixelRatio());
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 7) {
                colours.insert(image.pixel(x, y));
            }
        }
        EXPECT_GT(colours.size(), 16u) << "blank picture";
        EXPECT_TRUE(image.save(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
    }

    // A scan that has paused at its first checkpoint, so what the window shows holds still. A small tree can be
    // scanned to its end before the pause is asked for when the machine is busy; then the scan is started again.
    bool pausedScan() const
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            shown().scanSession()->scan();
            shown().scanSession()->togglePause();
            if (waitUntil([this] { return shown().scanSession()->scanPaused() || !shown().scanSession()->scanning(); }) && shown().scanSession()->scanPaused()) {
                return true;
            }
        }
        return false;
    }

    // An application bundle in the home folder whose only program is built for Intel processors.
    std::string intelApplication(const std::string& name)
    {
        const std::string bundle = application(name);
        m_home.copy("Applications/" + name + ".app/Contents/MacOS/" + name,
                    MachOFixtures::instance().executable(Triple::kX86_64));
        return bundle;
    }

    QQmlEngine m_engine;
    std::vector<ScriptedDesktop*> m_desktops; // owned by the application's windows
    std::unique_ptr<KelvaraApp> m_app;
    QQuickWindow* m_window = nullptr;
};
