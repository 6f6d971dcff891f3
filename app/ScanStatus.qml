pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The running scan: state, current path, counters, pause and cancel.
Rectangle {
    id: status

    required property ScanSession session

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
            symbol: status.session.scanPaused ? "pause.circle.fill" : "magnifyingglass"
            font.pixelSize: Typography.symbol
            color: AppPalette.emerald
        }
        Label {
            Layout.minimumWidth: 100
            Layout.maximumWidth: 190
            text: status.session.scanStatusText
            font.pixelSize: Typography.footnote
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        // The path the scan is at, shortened in the middle; clicked, it holds still at its whole length so that
        // it can be selected and copied while the scan goes on.
        TextInput {
            id: pathText
            objectName: "scanPathText"
            Layout.fillWidth: true
            property string held
            readonly property string shown: activeFocus ? held : status.session.scanPath
            text: activeFocus ? held : pathMetrics.elidedText
            readOnly: true
            selectByMouse: true
            clip: true
            font.pixelSize: Typography.caption
            color: palette.placeholderText
            selectionColor: palette.highlight
            selectedTextColor: palette.highlightedText
            onActiveFocusChanged: {
                if (activeFocus) {
                    held = status.session.scanPath;
                    // After the click that gave the focus has placed the cursor. Qt 6.4 describes callLater as a
                    // value rather than a method, so the lint is told.
                    Qt.callLater(pathText.selectAll); // qmllint disable type
                }
            }
            Accessible.role: Accessible.StaticText
            Accessible.name: shown
            TextMetrics {
                id: pathMetrics
                font: pathText.font
                text: status.session.scanPath
                elide: Text.ElideMiddle
                elideWidth: pathText.width
            }
            HoverHandler {
                id: pathHover
            }
            ToolTip.visible: pathHover.hovered && !activeFocus && pathMetrics.elidedText !== status.session.scanPath
            ToolTip.text: status.session.scanPath
        }
        Label {
            text: status.session.scanCountersText
            font.pixelSize: Typography.caption
        }
        SymbolButton {
            text: status.session.pauseRequested ? "Fortsetzen" : "Pause"
            symbol: status.session.pauseRequested ? "play.fill" : "pause.fill"
            font.pixelSize: Typography.footnote
            topPadding: 2
            bottomPadding: 2
            onClicked: status.session.togglePause()
        }
        SymbolButton {
            text: "Abbrechen"
            symbol: "stop.fill"
            font.pixelSize: Typography.footnote
            topPadding: 2
            bottomPadding: 2
            onClicked: status.session.cancelScan()
        }
    }
}
