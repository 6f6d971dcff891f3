pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The running scan: state, current path, counters, pause and cancel.
Rectangle {
    id: status

    required property Workspace workspace

    implicitHeight: 28 + 20
    radius: 10
    color: AppPalette.inset

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 10

        SymbolIcon {
            objectName: "scanStatusIcon"
            symbol: status.workspace.scanPaused ? "pause.circle.fill" : "magnifyingglass"
            font.pixelSize: 16
            color: AppPalette.emerald
        }
        Label {
            Layout.minimumWidth: 100
            Layout.maximumWidth: 190
            text: status.workspace.scanStatusText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            Layout.fillWidth: true
            text: status.workspace.scanPath
            font.pixelSize: 10
            color: palette.placeholderText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            HoverHandler {
                id: pathHover
            }
            ToolTip.visible: pathHover.hovered && text !== ""
            ToolTip.text: text
        }
        Label {
            text: status.workspace.scanCountersText
            font.pixelSize: 10
        }
        SymbolButton {
            text: status.workspace.pauseRequested ? "Fortsetzen" : "Pause"
            symbol: status.workspace.pauseRequested ? "play.fill" : "pause.fill"
            font.pixelSize: 11
            topPadding: 2
            bottomPadding: 2
            onClicked: status.workspace.togglePause()
        }
        SymbolButton {
            text: "Abbrechen"
            symbol: "stop.fill"
            font.pixelSize: 11
            topPadding: 2
            bottomPadding: 2
            onClicked: status.workspace.cancelScan()
        }
    }
}
