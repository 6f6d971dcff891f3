// The window's menu commands, its alerts' keys and its text fields' edit menu, driven as a user does: by the
// keyboard and the secondary mouse button, checked in what the window then shows and reads out.
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlListReference>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTranslator>

#include "app/qt_translations.h"
#include "tests/app/window_fixture.h"

namespace {

class WindowCommandsTest : public WindowTest {
protected:
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(m_window, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }

    // The titles of the menus in the window's menu bar.
    [[nodiscard]] std::vector<QString> menuTitles() const
    {
        const QQmlListReference menus(m_window->property("menuBar").value<QObject*>(), "menus");
        std::vector<QString> titles;
        for (qsizetype i = 0; i < menus.count(); ++i) {
            titles.push_back(menus.at(i)->property("title").toString());
        }
        return titles;
    }
};

TEST_F(WindowCommandsTest, FindFocusesTheSearchFieldAndCloseWindowClosesIt)
{
    auto* field = child<QQuickItem>("searchField");
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->hasActiveFocus());
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(field->hasActiveFocus());

    QSignalSpy quit(&m_engine, &QQmlEngine::quit);
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);

    ASSERT_EQ(m_app->windowCount(), 1u);
    key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_app->windowCount() == 0; }, 5000));
    m_window = nullptr;
}

TEST_F(WindowCommandsTest, EditCommandsActOnTheFocusedField)
{
    auto* field = child<QQuickItem>("searchField");
    shown().setSearch(QStringLiteral("Synth"));
    field->forceActiveFocus();
    QMetaObject::invokeMethod(field, "selectAll");
    const auto command = [this](const char* group, const QString& name) -> QObject* {
        const QQmlListReference list(m_window, group);
        for (qsizetype i = 0; i < list.count(); ++i) {
            if (list.at(i)->property("text").toString() == name) {
                return list.at(i);
            }
        }
        return nullptr;
    };
    QObject* copy = command("editCommands", QStringLiteral("Kopieren"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->property("enabled").toBool());
    QGuiApplication::clipboard()->clear();
    QMetaObject::invokeMethod(copy, "trigger");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Synth"));

    // Without a focused text field there is nothing to copy or paste into.
    child<QQuickItem>("resultRows")->forceActiveFocus();
    EXPECT_FALSE(copy->property("enabled").toBool());
    EXPECT_FALSE(command("editCommands", QStringLiteral("Einfügen"))->property("enabled").toBool());
    EXPECT_EQ(menuTitles(),
              (std::vector<QString>{QStringLiteral("Kelvara"), QStringLiteral("Ablage"), QStringLiteral("Bearbeiten")}));
}

// With Qt's catalogues for German, a text field's menu reads in German, as Qt's own dialogs do.
TEST_F(WindowCommandsTest, TextFieldMenuFollowsTheUsersLanguage)
{
    ASSERT_TRUE(installQtTranslations(*qApp, QLocale(QLocale::German, QLocale::Germany)));
    m_engine.retranslate(); // the application installs them before its first window; this window is older
    auto* field = child<QQuickItem>("searchField");
    const QPoint centre = field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint();
    QTest::mouseClick(m_window, Qt::RightButton, {}, centre);
    QCoreApplication::processEvents();
    // Qt's controls keep their own accessibility off on this platform, so the menu is read through its items.
    QObject* menu = nullptr;
    for (QObject* candidate : m_window->findChildren<QObject*>(QStringLiteral("textFieldMenu"))) {
        if (candidate->property("opened").toBool()) {
            menu = candidate;
        }
    }
    ASSERT_NE(menu, nullptr) << "no open text field menu";
    std::vector<QString> items;
    const QQmlListReference content(menu, "contentData");
    for (qsizetype i = 0; i < content.count(); ++i) {
        const QString text = content.at(i)->property("text").toString().remove(QLatin1Char('&'));
        if (!text.isEmpty()) {
            items.push_back(text);
        }
    }
    EXPECT_EQ(items, (std::vector<QString>{QStringLiteral("Rückgängig"), QStringLiteral("Wiederherstellen"),
                                           QStringLiteral("Ausschneiden"), QStringLiteral("Kopieren"),
                                           QStringLiteral("Einfügen"), QStringLiteral("Löschen"),
                                           QStringLiteral("Alles auswählen")}));
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

TEST_F(WindowCommandsTest, ReturnPressesTheAlertsDefaultButton)
{
    shown().setShowScanRequired(true);
    QCoreApplication::processEvents();
    ASSERT_NE(tree().find(QAccessible::Dialog, QStringLiteral("Zuerst Programme erfassen")), nullptr);
    key(Qt::Key_Return);
    EXPECT_FALSE(shown().showScanRequired());
    // "Mac jetzt prüfen" started a scan; an empty home can be scanned before the key returns.
    EXPECT_TRUE(scanEnded(shown()));
    EXPECT_TRUE(shown().scanSession()->scanned());
}

TEST_F(WindowCommandsTest, AFailedSaveOfAnAssignmentIsTold)
{
    application("Editor", "com.example.editor");
    ASSERT_TRUE(scanned(shown()));
    shown().setSelection(QString::fromStdString(shown().results().front().path));
    m_store.writable = false;
    shown().saveSourceOverride(QStringLiteral("https://editor.example/mac"));
    QCoreApplication::processEvents();
    EXPECT_NE(tree().find(QAccessible::Dialog, QStringLiteral("Zuordnung nicht gespeichert")), nullptr)
        << tree().listing();
    key(Qt::Key_Return);
    EXPECT_FALSE(shown().sourceSaveFailed());
}

} // namespace
