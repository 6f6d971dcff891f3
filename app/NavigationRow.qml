pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// One sidebar row: a single named button over its whole rectangle that carries its count as its description.
AbstractButton {
    id: row

    required property int index
    required property string title
    required property string symbol
    required property string countText
    required property bool selected
    required property bool raised

    objectName: "navigationRow"
    // Room for the longest title beside a six-digit count.
    padding: 8
    text: title
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: countText
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: clicked()

    background: Rectangle {
        visible: row.selected
        color: Qt.alpha(AppPalette.sidebarText, 0.105)
        radius: 9
    }
    contentItem: RowLayout {
        spacing: 6
        SymbolIcon {
            objectName: "navigationIcon"
            Layout.preferredWidth: 20
            symbol: row.symbol
            font.pixelSize: Typography.mediumSymbol
            font.weight: Font.Medium
            color: row.raised ? AppPalette.sidebarAlarm : Qt.alpha(AppPalette.sidebarText, row.selected ? 1 : 0.6)
        }
        Label {
            objectName: "navigationTitle"
            Layout.fillWidth: true
            text: row.title
            font.pixelSize: Typography.body
            font.weight: row.selected ? Font.DemiBold : Font.Normal
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 11
            elide: Text.ElideRight
            color: Qt.alpha(AppPalette.sidebarText, row.selected ? 1 : 0.75)
            Accessible.ignored: true
        }
        Label {
            objectName: "navigationCount"
            text: row.countText
            font.pixelSize: Typography.footnote
            font.weight: Font.Medium
            color: Qt.alpha(AppPalette.sidebarText, row.selected ? 1 : 0.5)
            Accessible.ignored: true
        }
    }
}
