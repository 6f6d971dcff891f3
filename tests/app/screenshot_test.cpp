// The main states rendered offscreen to PNG files in the build folder, for people to look at: before the first
// scan, scanning (paused, so the picture holds still), after a scan with warnings, a warned entry's details, an
// alert, the dark appearance and a scan that found nothing. Each picture must be the window's size and not blank.
#include <QGuiApplication>
#include <QPalette>

#include "tests/app/window_fixture.h"
#include "tests/workspace/workspace_records.h"
#include "workspace/entry_details.h"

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
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    }
    return palette;
}

} // namespace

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

    WorkspaceRecords::showScan(workspace, {});
    screenshot("no-entries");
}
