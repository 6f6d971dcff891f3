pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The dark left column: brand, the four navigation pages with their live counts, the privacy note.
Rectangle {
    id: sidebar

    required property Workspace workspace

    implicitWidth: 210
    color: AppPalette.sidebar
    clip: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 28

        RowLayout {
            Layout.topMargin: 10
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            spacing: 10
            Image {
                // Left out when the resource is missing or unreadable, so the name moves to the edge.
                visible: status === Image.Ready
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                source: "qrc:/qt/qml/Kelvara/icons/AppIcon.svg"
                sourceSize.width: 88
                sourceSize.height: 88
                fillMode: Image.Stretch
                Accessible.ignored: true
            }
            Label {
                text: "Kelvara"
                font.pixelSize: Typography.brand
                font.weight: Font.DemiBold
                color: AppPalette.sidebarText
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 7
            Label {
                Layout.leftMargin: 12
                Layout.bottomMargin: 7
                text: "DEIN MAC"
                font.pixelSize: Typography.caption
                font.weight: Font.DemiBold
                font.letterSpacing: 1.7
                color: Qt.alpha(AppPalette.sidebarText, 0.35)
            }
            Repeater {
                model: sidebar.workspace.navigationModel
                delegate: NavigationRow {
                    Layout.fillWidth: true
                    onClicked: sidebar.workspace.navigationModel.activate(index)
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 18
            spacing: 12
            SymbolIcon {
                symbol: "lock.shield"
                font.pixelSize: Typography.sidebarSymbol
                color: Qt.alpha(AppPalette.sidebarText, 0.65)
            }
            Label {
                Layout.fillWidth: true
                text: "Deine Dateien bleiben,\nwo sie sind."
                wrapMode: Text.Wrap
                font.pixelSize: Typography.body
                font.weight: Font.Medium
                color: Qt.alpha(AppPalette.sidebarText, 0.85)
            }
            Label {
                Layout.fillWidth: true
                text: "Die Prüfung liest nur.\nKeine Änderungen an deinen Apps."
                wrapMode: Text.Wrap
                font.pixelSize: Typography.footnote
                lineHeight: 14 + 3
                lineHeightMode: Text.FixedHeight
                color: Qt.alpha(AppPalette.sidebarText, 0.4)
            }
            Label {
                text: "macOS 28"
                font.pixelSize: Typography.footnote
                font.weight: Font.Medium
                color: Qt.alpha(AppPalette.sidebarText, 0.6)
                leftPadding: 10
                rightPadding: 10
                topPadding: 6
                bottomPadding: 6
                background: Rectangle {
                    radius: height / 2
                    color: Qt.alpha(AppPalette.sidebarText, 0.06)
                }
            }
        }
    }
}
