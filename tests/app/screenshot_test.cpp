// The main states rendered offscreen to PNG files in the build folder, for people to look at: before the first
// scan, scanning (paused, so the picture holds still), after a scan with warnings, an alert, and the dark
// appearance. Each picture must be the window's size and not blank.
#include <set>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include "tests/app/window_fixture.h"

namespace {

// A dark desktop palette, as a desktop in dark mode hands it to Qt.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Base, QColor(0x1f, 0x1f, 0x1f));
    palette.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    palette.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    palette.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3a));
    palette.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
    return palette;
}

} // namespace

TEST_F(WindowTest, ScreenshotsOfTheMainStates)
{
    const QDir folder(QStringLiteral(KELVARA_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    auto shoot = [&](const char* name) {
        SCOPED_TRACE(name);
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
    };

    intelApplication("Legacy Synth");
    application("Modern Editor");
    application("Studio Mixer", "com.example.mixer", "3.2");
    for (int i = 0; i < 5000; ++i) {
        m_home.file("Applications/Archive/item " + std::to_string(i));
    }
    shoot("start");

    Workspace& workspace = shown();
    ASSERT_TRUE(pausedScan());
    shoot("scanning");
    workspace.togglePause();
    ASSERT_TRUE(scanEnded(workspace));
    shoot("after-scan");

    desktop().saveAnswer = QString::fromStdString(m_home.path("missing folder/Kelvara.csv"));
    workspace.exportResults();
    shoot("alert");
    workspace.acknowledgeExportError();

    const QPalette light = QGuiApplication::palette();
    QGuiApplication::setPalette(darkPalette());
    shoot("dark");
    QGuiApplication::setPalette(light);
}
