// The start state as a screen reader finds it: each control by role and name with its enabled state, the
// texts a user reads, and what must not be there yet.
#include "app/app_info.h"
#include "tests/app/window_fixture.h"

namespace {

// One row of the expected start state: role and name together find the node, the other fields are
// compared with it.
struct Expected {
    QAccessible::Role role;
    const char* name;
    bool enabled = true;
    // Null means the description is not compared at all, whereas an empty string would demand an
    // empty description.
    const char* description = nullptr;
};

} // namespace

TEST_F(WindowTest, StartStateReadsAsTheWindowShowsIt)
{
    // The role is part of the key because names repeat: "Alle Einträge" is expected once as a
    // button and once as static text. Repeated texts such as "0" are not counted; one match is
    // enough.
    const Expected kExpected[] = {
        {QAccessible::Button, "MAC Prüfen"},
        {QAccessible::Button, "Hersteller online prüfen", true,
         "Prüft hinterlegte Herstellerseiten für alle gefundenen Einträge."},
        {QAccessible::Button, "Ordner hinzufügen …"},
        {QAccessible::CheckBox, "Ganzen Mac durchsuchen"},
        {QAccessible::EditableText, "Einträge durchsuchen"},
        {QAccessible::CheckBox, "Nur Prüfbedarf"},
        {QAccessible::Button, "Exportieren", false},
        {QAccessible::Button, "Alle Einträge", true, "0"},
        {QAccessible::Button, "Programme", true, "0"},
        {QAccessible::Button, "Erweiterungen", true, "0"},
        {QAccessible::Button, "Warnungen", true, "0"},
        {QAccessible::Link, "Apple-Informationen zu Intel-Apps und Rosetta", true,
         "Öffnet Apples Informationen zur Zukunft von Intel-Apps und Rosetta im Browser."},
        {QAccessible::StaticText, "Kompatibilität prüfen"},
        {QAccessible::StaticText, "Bereit für den nächsten macOS-Schritt."},
        {QAccessible::StaticText, "Standardprüfung"},
        {QAccessible::StaticText, "Programmordner und bekannte Installationsorte für Plugins und Erweiterungen."},
        {QAccessible::StaticText, "Nur lesend. Weitere Installationsorte über „Ordner hinzufügen“. "
                                  "Herstellerangaben werden separat online geprüft."},
        {QAccessible::StaticText, "Alle Einträge"},
        {QAccessible::StaticText, "0"},
        {QAccessible::StaticText, "Kelvara"},
        {QAccessible::StaticText, "DEIN MAC"},
        {QAccessible::StaticText, "Deine Dateien bleiben,\nwo sie sind."},
        {QAccessible::StaticText, "Die Prüfung liest nur.\nKeine Änderungen an deinen Apps."},
        {QAccessible::StaticText, "macOS 28"},
        {QAccessible::StaticText, "Lokaler Scan · Online-Prüfung nur per Klick · keine App-Dateien hochgeladen"},
    };
    // A single snapshot serves the whole test and has to outlive the node pointers that find()
    // returns into it.
    const AccessibleTree start = tree();
    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        const AccessibleNode* node = start.find(expected.role, QString::fromUtf8(expected.name));
        // The node is dereferenced next, so a missing one ends the test here, with the whole tree
        // in the message and the later rows unchecked.
        ASSERT_NE(node, nullptr) << start.listing();
        EXPECT_EQ(node->enabled, expected.enabled);
        if (expected.description != nullptr) {
            EXPECT_EQ(node->description, QString::fromUtf8(expected.description));
        }
    }
    EXPECT_NE(start.find(QAccessible::Link, AppInfo::copyrightNotice()), nullptr);
    // Version and build come from AppInfo, so a new release does not break the test, but the whole
    // line must be the name of one static text.
    EXPECT_NE(start.find(QAccessible::StaticText,
                         QStringLiteral("Version ") + AppInfo::version() + QStringLiteral(" · Build ") + AppInfo::build()),
              nullptr);
    // These texts belong to later states: a scan, an empty-list alert, an added folder. names()
    // ignores the role, so they may not appear as any kind of object.
    for (const char* absent : {"Einträge gefunden", "Scan läuft …", "Zuerst Programme erfassen", "+1 Ordner"}) {
        EXPECT_FALSE(start.names(QString::fromUtf8(absent))) << absent;
    }
    // The sidebar row that stands for the current page says so.
    EXPECT_TRUE(start.find(QAccessible::Button, QStringLiteral("Alle Einträge"))->checked);
}
