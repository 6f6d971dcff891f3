pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// A labelled line that opens to show `content`, a selectable list in the monospaced caption size. It starts
// collapsed, and collapses again whenever it comes to show another `owner`'s content.
ColumnLayout {
    id: group

    required property string label
    required property string content
    required property string owner
    property bool expanded: false

    onOwnerChanged: expanded = false
    spacing: 4

    Item {
        Layout.fillWidth: true
        implicitHeight: header.implicitHeight
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: group.label
        Accessible.checkable: true
        Accessible.checked: group.expanded
        Accessible.onPressAction: group.expanded = !group.expanded
        Accessible.onToggleAction: group.expanded = !group.expanded
        Keys.onSpacePressed: group.expanded = !group.expanded

        RowLayout {
            id: header
            width: parent.width
            spacing: 4
            SymbolIcon {
                symbol: group.expanded ? "chevron.down" : "chevron.right"
                font.pixelSize: Typography.smallSymbol
                color: palette.placeholderText
            }
            Label {
                Layout.fillWidth: true
                text: group.label
                font.pixelSize: Typography.callout
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
        TapHandler {
            onTapped: group.expanded = !group.expanded
        }
    }

    SelectableText {
        objectName: "componentsList"
        visible: group.expanded
        Layout.fillWidth: true
        Layout.leftMargin: 18
        text: group.content
        font.family: "monospace"
        font.pixelSize: Typography.caption
    }
}
