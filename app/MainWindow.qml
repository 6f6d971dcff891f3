pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// One main window over one workspace: sidebar and workspace column, the menu, the alerts and the sheets.
// Everything shown comes from the workspace; every action is one of its verbs.
ApplicationWindow {
    id: window

    required property Workspace workspace
    required property DesktopServices services
    required property KelvaraApp application

    width: 1320
    height: 920
    minimumWidth: 1240
    minimumHeight: 780
    visible: true
    title: "Kelvara"
    color: AppPalette.canvas
    palette.highlight: AppPalette.emerald

    // The text field the edit commands act on: the one that has the keyboard focus, if any. A TextInput or a
    // TextEdit: both have the members the commands use, but no type in common that declares them, so the lint,
    // which sees only an Item, is told so on each line that reaches them.
    readonly property Item editable: activeFocusItem instanceof TextInput || activeFocusItem instanceof TextEdit
                                     ? activeFocusItem : null

    // The window's commands, once; the menu bar shows them (the in-window bar here, the global one on macOS).
    // `StandardKey` comes from a value type whose enumeration the lint of Qt 6.4 cannot resolve; it is there at run
    // time, so each shortcut that uses it tells the lint.
    // Quitting and closing have their keys named: not every desktop's key table has them (Ctrl is Cmd on macOS).
    readonly property list<Action> applicationCommands: [
        Action {
            text: "Über Kelvara"
            onTriggered: window.workspace.showAbout()
        },
        Action {
            text: "Kelvara beenden"
            shortcut: "Ctrl+Q"
            onTriggered: Qt.quit()
        }
    ]
    readonly property list<Action> fileCommands: [
        Action {
            text: "Neues Fenster"
            shortcut: StandardKey.New // qmllint disable unqualified
            onTriggered: window.application.openWindow()
        },
        Action {
            text: "Fenster schließen"
            shortcut: "Ctrl+W"
            onTriggered: window.close()
        }
    ]
    // Standard editing keys reach a focused text field first, which handles them itself; the commands serve the
    // menu and keep their shortcuts for the platform's menu bar.
    readonly property list<Action> editCommands: [
        Action {
            text: "Ausschneiden"
            shortcut: StandardKey.Cut // qmllint disable unqualified
            enabled: window.editable !== null && !window.editable.readOnly && window.editable.selectedText !== "" // qmllint disable type
            onTriggered: window.editable.cut() // qmllint disable type
        },
        Action {
            text: "Kopieren"
            shortcut: StandardKey.Copy // qmllint disable unqualified
            enabled: window.editable !== null && window.editable.selectedText !== "" // qmllint disable type
            onTriggered: window.editable.copy() // qmllint disable type
        },
        Action {
            text: "Einfügen"
            shortcut: StandardKey.Paste // qmllint disable unqualified
            enabled: window.editable !== null && window.editable.canPaste // qmllint disable type
            onTriggered: window.editable.paste() // qmllint disable type
        },
        Action {
            text: "Alles auswählen"
            shortcut: StandardKey.SelectAll // qmllint disable unqualified
            enabled: window.editable !== null && window.editable.text !== "" // qmllint disable type
            onTriggered: window.editable.selectAll() // qmllint disable type
        },
        Action {
            text: "Suchen"
            shortcut: StandardKey.Find // qmllint disable unqualified
            onTriggered: workspaceColumn.focusSearch()
        }
    ]

    // On macOS the commands live in the global menu bar, and the sidebar and canvas reach the window's top edge.
    menuBar: Qt.platform.os === "osx" ? null : inWindowMenu
    Loader {
        active: Qt.platform.os === "osx"
        source: "GlobalMenuBar.qml"
        onLoaded: item.window = window
    }
    MenuBar {
        id: inWindowMenu
        visible: Qt.platform.os !== "osx"
        // The lint of Qt 6.4 takes a QML list<Action> for another type than the list property of the same
        // declaration it is assigned to.
        CommandMenu {
            title: "Kelvara"
            commands: window.applicationCommands // qmllint disable type
        }
        CommandMenu {
            title: "Ablage"
            commands: window.fileCommands // qmllint disable type
        }
        CommandMenu {
            title: "Bearbeiten"
            commands: window.editCommands // qmllint disable type
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Sidebar {
            Layout.preferredWidth: 210
            Layout.minimumWidth: 210
            Layout.maximumWidth: 210
            Layout.fillHeight: true
            workspace: window.workspace
        }
        WorkspaceColumn {
            id: workspaceColumn
            Layout.fillWidth: true
            Layout.fillHeight: true
            workspace: window.workspace
        }
    }

    // The button roles come from the platform dialog helper, which Qt 6.4's type description of DialogButtonBox
    // leaves out; the lint is told on each line that names one.
    Alert {
        objectName: "exportFailedAlert"
        title: "Export fehlgeschlagen"
        message: window.workspace.exportError
        shown: window.workspace.exportError !== ""
        onClosed: window.workspace.acknowledgeExportError()
        TextButton {
            text: "OK"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }

    Alert {
        objectName: "sourceSaveFailedAlert"
        title: "Zuordnung nicht gespeichert"
        message: "Die Herstellerseite konnte nicht in den Einstellungen gespeichert werden. Bitte erneut versuchen."
        shown: window.workspace.sourceSaveFailed
        onClosed: window.workspace.sourceSaveFailed = false
        TextButton {
            text: "OK"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }

    Alert {
        objectName: "scanRequiredAlert"
        title: "Zuerst Programme erfassen"
        message: "Die Liste ist noch leer. Starte zuerst „MAC Prüfen“. Nach Abschluss des lokalen Scans kannst du die Herstellerangaben online prüfen."
        shown: window.workspace.showScanRequired
        onClosed: window.workspace.showScanRequired = false
        TextButton {
            text: "Mac jetzt prüfen"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
            onClicked: window.workspace.scanSession.scan()
        }
        TextButton {
            text: "Schließen"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
    }

    SheetHost {
        objectName: "vendorReportSheet"
        width: 800
        height: 560
        shown: window.workspace.showVendorReport
        onClosed: window.workspace.showVendorReport = false
        // Qt 6.4 does not pass a change of the application palette (light to dark) on to a popup's content; the
        // window's palette, bound here, does reach it.
        contentItem: VendorReport {
            palette: window.palette
            entries: window.workspace.vendorCheck.vendorReportModel
            cancelled: window.workspace.vendorCheck.vendorCancelled
            onInspect: entryId => {
                window.workspace.inspect(entryId);
                window.workspace.showVendorReport = false;
            }
            onOpenLink: address => window.workspace.openLink(address)
            onDismissed: window.workspace.showVendorReport = false
        }
    }

    SheetHost {
        objectName: "sourceEditorSheet"
        width: 660
        shown: window.workspace.editingSource
        onClosed: window.workspace.editingSource = false
        onAboutToShow: (contentItem as SourceEditor).start(window.workspace.sourceEditorText())
        contentItem: SourceEditor {
            palette: window.palette
            // Without the selected entry in the list there is nothing to assign a page to.
            visible: window.workspace.entryDetails.present
            appName: window.workspace.entryDetails.name
            onSaved: address => window.workspace.saveSourceOverride(address)
            onRemoved: window.workspace.removeSourceOverride()
            onCancelled: window.workspace.editingSource = false
        }
    }

    AboutDialog {
        id: about
        objectName: "aboutDialog"
    }

    Connections {
        target: window.services
        function onAboutRequested(applicationName: string, applicationVersion: string, version: string,
                                  credits: string) {
            about.present(applicationName, applicationVersion, version, credits);
        }
    }
}
