// The palette follows the appearance while the window is open: `canvas` and `inset` switch at once, `emerald`
// and `sidebar` stay; an appearance that is neither clearly dark nor light counts as light.
#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/app_palette.h"

TEST(AppPalette, CanvasAndInsetFollowTheAppearanceWhileEmeraldAndSidebarStay)
{
    const QPalette original = QGuiApplication::palette();
    AppPalette colours;
    QSignalSpy changed(&colours, &AppPalette::appearanceChanged);
    const QColor emerald = AppPalette::emerald();
    const QColor sidebar = AppPalette::sidebar();

    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    QGuiApplication::setPalette(dark);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(colours.dark());
    EXPECT_EQ(colours.canvas(), QColor::fromRgbF(0.115f, 0.115f, 0.115f));
    EXPECT_EQ(colours.inset(), QColor::fromRgbF(0.16f, 0.16f, 0.16f));
    EXPECT_EQ(AppPalette::emerald(), emerald);
    EXPECT_EQ(AppPalette::sidebar(), sidebar);

    QPalette undecided = original;
    undecided.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    undecided.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    QGuiApplication::setPalette(undecided);
    EXPECT_FALSE(colours.dark());
    EXPECT_EQ(colours.canvas(), QColor::fromRgbF(0.995f, 0.995f, 0.995f));
    EXPECT_EQ(colours.inset(), QColor::fromRgbF(0.955f, 0.965f, 0.96f));
    QGuiApplication::setPalette(original);
}
