// The main states rendered offscreen to PNG files in the build folder, for people to look at: before the first
// scan, scanning (paused, so the picture holds still), after a scan with warnings, a warned entry's details, an
// alert, the dark appearance and a scan that found nothing. Each picture must be the window's size and not blank.
#include <QGuiApplication>
#include <QPalette>

#include "tests/app/dark_palette.h"
#include "tests/app/window_fixture.h"
#include "workspace/entry_details.h"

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
    workspace.scanSession()->togglePause();
    ASSERT_TRUE(scanEnded(workspace));
    screenshot("after-scan");

    // From an entry without warning to one with: the title row gains its warning label in place.
    workspace.setSelection(QString::fromStdString(m_home.path("Applications/Modern Editor.app")));
    QCoreApplication::processEvents();
    workspace.setSelection(QString::fromStdString(m_home.path("Applications/Legacy Synth.app")));
    ASSERT_TRUE(workspace.entryDetails()->present());
    screenshot("selected-warning");

    desktop().saveAnswer = QString::fromStdString(m_home.path("missing folder/Kelvara.csv"));
    workspace.exportResults();
    screenshot("alert");
    workspace.acknowledgeExportError();

    const QPalette light = QGuiApplication::palette();
    QGuiApplication::setPalette(darkPalette());
    screenshot("dark");
    QGuiApplication::setPalette(light);

    ASSERT_TRUE(scannedRecords(workspace, {}));
    screenshot("no-entries");
}
