pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The vendor check in the workspace column: follows a running check and sums up the last one, whose report it
// opens again.
ColumnLayout {
    id: panel

    property bool running
    property bool cancelled
    property string progressText
    property int checked // entries done so far
    property int total
    property string countsText

    signal showReport

    spacing: 7

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        SymbolIcon {
            objectName: "vendorPanelIcon"
            symbol: panel.running ? "network" : "info.circle"
            font.pixelSize: Typography.mediumSymbol
        }
        Label {
            objectName: "vendorPanelTitle"
            text: panel.running ? "Herstellerprüfung läuft"
                                : panel.cancelled ? "Herstellerprüfung abgebrochen" : "Herstellerprüfung abgeschlossen"
            font.pixelSize: Typography.body
            font.weight: Font.DemiBold
        }
        Item {
            Layout.fillWidth: true
        }
        TextButton {
            objectName: "showReportButton"
            visible: !panel.running
            text: "Ergebnis anzeigen"
            font.pixelSize: Typography.footnote
            topPadding: 2
            bottomPadding: 2
            onClicked: panel.showReport()
        }
    }
    ProgressBar {
        objectName: "vendorProgressBar"
        Layout.fillWidth: true
        visible: panel.running
        from: 0
        to: panel.total < 1 ? 1 : panel.total
        value: panel.checked
    }
    // Shortened in the middle while it is only read; a click shows the whole line to select from.
    TextInput {
        id: progress
        Layout.fillWidth: true
        readOnly: true
        selectByMouse: true
        clip: true
        text: activeFocus ? panel.progressText : shortened.elidedText
        font.pixelSize: Typography.callout
        color: palette.windowText
        selectionColor: palette.highlight
        selectedTextColor: palette.highlightedText
        Accessible.role: Accessible.StaticText
        Accessible.name: panel.progressText
        TextMetrics {
            id: shortened
            font: progress.font
            text: panel.progressText
            elide: Text.ElideMiddle
            elideWidth: progress.width
        }
        HoverHandler {
            id: progressHover
        }
        ToolTip.visible: progressHover.hovered
        ToolTip.text: panel.progressText
    }
    Label {
        Layout.fillWidth: true
        text: panel.countsText
        font.pixelSize: Typography.caption
        color: palette.placeholderText
        wrapMode: Text.Wrap
    }
    Label {
        Layout.fillWidth: true
        text: "Prüft alle erfassten Einträge unabhängig vom Listenfilter. Intel-Warnungen bleiben in der Architekturspalte sichtbar."
        font.pixelSize: Typography.caption
        color: palette.placeholderText
        wrapMode: Text.Wrap
    }
}
