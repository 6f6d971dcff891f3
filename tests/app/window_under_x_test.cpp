// The real window under a real X server: it shows, says how long that took, and closes cleanly. ctest runs this
// under xvfb-run (app_window_under_x); in the offscreen run it skips.
#include <iostream>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "app/desktop_services.h"
#include "app/kelvara_app.h"
#include "tests/app/qml_messages.h"
#include "tests/support/memory_preferences.h"

TEST(WindowUnderX, ShowsAndClosesCleanly)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run as app_window_under_x";
    }
    QElapsedTimer clock;
    clock.start();
    QQmlEngine engine;
    MemoryPreferences store;
    KelvaraApp app(engine, store, [] { return std::make_unique<DesktopServices>(QDir::homePath()); });
    QQuickWindow* window = app.openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    std::cout << "window shown " << clock.elapsed() << " ms after the engine was made\n";
    EXPECT_EQ(window->size(), QSize(1320, 920));
    // Window managers, docks and task switchers show the window's own icon, not Qt's generic one.
    EXPECT_FALSE(window->icon().pixmap(64).isNull());

    QSignalSpy gone(window, &QObject::destroyed);
    window->close();
    ASSERT_TRUE(gone.wait(5'000));
    EXPECT_EQ(app.windowCount(), 0u);
    const QStringList messages = QmlMessages::take();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}
