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

    menuBar: MenuBar {
        Menu {
            title: "Kelvara"
            Action {
                text: "Neues Fenster"
                shortcut: StandardKey.New
                onTriggered: window.application.openWindow()
            }
            MenuSeparator {}
            Action {
                text: "Über Kelvara"
                onTriggered: window.workspace.showAbout()
            }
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
            Layout.fillWidth: true
            Layout.fillHeight: true
            workspace: window.workspace
        }
    }

    Alert {
        objectName: "exportFailedAlert"
        title: "Export fehlgeschlagen"
        message: window.workspace.exportError
        shown: window.workspace.exportError !== ""
        onClosed: window.workspace.acknowledgeExportError()
        TextButton {
            text: "OK"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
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
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            onClicked: window.workspace.scan()
        }
        TextButton {
            text: "Schließen"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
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
            entries: window.workspace.vendorReportModel
            pageCount: window.workspace.vendorPageCount
            cancelled: window.workspace.vendorCancelled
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
