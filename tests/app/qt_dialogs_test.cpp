// What Qt draws itself — the save panel, the edit menu of a text field — speaks the user's language once Qt's
// own catalogues are installed; here German, as for a German user.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "app/desktop_services.h"
#include "app/qt_translations.h"
#include "tests/app/accessible_tree.h"
#include "tests/support/temp_tree.h"

namespace {

// Every test here opens the real save panel through `DesktopServices` and drives it from a timer
// callback, because `saveLocation` does not return until the panel is closed.
class QtDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installQtTranslations(*qApp, QLocale(QLocale::German, QLocale::Germany)))
            << "Qt's German catalogues are missing (qt6-translations-l10n)";
    }
    void TearDown() override
    {
        // `findChildren` hands back its own list, so deleting translators inside the loop does not
        // disturb it. Removing them keeps one test's German texts out of the next.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    // Runs `act` on the save panel once it is open, then lets `saveLocation` return.
    std::optional<QString> withSavePanel(const std::function<void(QFileDialog&)>& act)
    {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); panel && panel->isVisible()) {
                // Stopped before `act`, which may run events of its own; a further tick would
                // otherwise act on the same panel twice.
                poll.stop();
                act(*panel);
            }
        });
        // Must run before `saveLocation` blocks; its ticks are delivered by the panel's own event
        // loop.
        poll.start(10);
        DesktopServices desktop(QString::fromStdString(m_home.path()));
        return desktop.saveLocation(QStringLiteral("Kelvara.csv"));
    }

    TempTree m_home;
};

TEST_F(QtDialogsTest, SavePanelReadsInGermanToAScreenReader)
{
    // Filled while the panel is open and checked after it has gone, so a failure can still print
    // what the panel exposed.
    std::string listing;
    bool fileName = false;
    bool save = false;
    const auto chosen = withSavePanel([&](QFileDialog& panel) {
        const AccessibleTree tree(panel);
        listing = tree.listing();
        fileName = tree.names(QStringLiteral("Dateiname:"));
        save = tree.find(QAccessible::Button, QStringLiteral("Speichern")) != nullptr;
        panel.reject();
    });
    // Rejecting the panel yields no path at all, not an empty one.
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(fileName) << listing;
    EXPECT_TRUE(save) << listing;
}

TEST_F(QtDialogsTest, SavedNameGetsTheCsvSuffixUnlessItHasOne)
{
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"Bericht", "Bericht.csv"}, {"Bericht.csv", "Bericht.csv"}, {"Bericht.txt", "Bericht.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto chosen = withSavePanel([&](QFileDialog& panel) {
            auto* name = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromLatin1(c.typed));
            // Called by name because `QFileDialog` declares `accept` protected.
            QMetaObject::invokeMethod(&panel, "accept");
        });
        ASSERT_TRUE(chosen);
        // "Bericht" must come back as Bericht.csv inside the temporary home, while "Bericht.txt"
        // keeps its own suffix.
        EXPECT_EQ(*chosen, QString::fromStdString(m_home.path() + "/" + c.written));
    }
}

} // namespace
