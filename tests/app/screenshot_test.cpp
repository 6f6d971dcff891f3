// The main states rendered offscreen to PNG files in the build folder, for people to look at: before the first
// scan, scanning (paused, so the picture holds still), after a scan with warnings, an alert, and the dark
// appearance. Each picture must be the window's size and not blank.
#include <QGuiApplication>
#include <QPalette>

#include "tests/app/dark_palette.h"
#include "tests/app/window_fixture.h"

TEST_F(WindowTest, ScreenshotsOfTheMainStates)
{
    intelApplication("Legacy Synth");
    application("Modern Editor");
    application("Studio Mixer", "com.example.mixer", "3.2");
    for (int i = 0; i < 5000; ++i) {
        m_home.file("Applications/Archive/item " + std::to_string(i));
    }
    screenshot("start");

    Workspace& workspace = shown();
    ASSERT_TRUE(pausedScan());
    screenshot("scanning");
    workspace.togglePause();
    ASSERT_TRUE(scanEnded(workspace));
    screenshot("after-scan");

    desktop().saveAnswer = QString::fromStdString(m_home.path("missing folder/Kelvara.csv"));
    workspace.exportResults();
    screenshot("alert");
    workspace.acknowledgeExportError();

    const QPalette light = QGuiApplication::palette();
    QGuiApplication::setPalette(darkPalette());
    screenshot("dark");
    QGuiApplication::setPalette(light);
}
