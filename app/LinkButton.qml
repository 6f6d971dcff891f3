pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// A link in the caption font; its user hands the address to the default browser, nothing is fetched here.
// A plain item rather than a button: Qt's controls replace a link role with their own when a screen reader
// starts.
Item {
    id: link

    required property string text
    property string symbol
    property string help
    property alias font: caption.font

    signal clicked

    opacity: enabled ? 1 : 0.4
    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight
    activeFocusOnTab: true
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.description: help
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) clicked()

    // Given less room than its text needs (a long address), the text is shortened in the middle.
    RowLayout {
        id: content
        width: link.width
        spacing: 4
        SymbolIcon {
            visible: link.symbol !== ""
            symbol: link.symbol
            font.pixelSize: Typography.body
            color: AppPalette.link
        }
        Label {
            id: caption
            Layout.fillWidth: true
            text: link.text
            elide: Text.ElideMiddle
            font.pixelSize: Typography.footnote
            font.underline: hover.hovered || link.activeFocus
            color: AppPalette.link
            Accessible.ignored: true
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: link.clicked()
    }
    ToolTip.visible: help !== "" && hover.hovered
    ToolTip.text: help
    ToolTip.delay: 600
}
