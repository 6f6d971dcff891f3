pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// A link in the caption font; its user hands the address to the default browser, nothing is fetched here.
AbstractButton {
    id: link

    property string symbol
    property string help

    font.pixelSize: 11
    hoverEnabled: true
    contentItem: RowLayout {
        spacing: 4
        SymbolIcon {
            visible: link.symbol !== ""
            symbol: link.symbol
            font.pixelSize: 13
            color: AppPalette.emerald
        }
        Label {
            text: link.text
            font.pixelSize: link.font.pixelSize
            font.underline: link.hovered
            color: AppPalette.emerald
            Accessible.ignored: true
        }
    }
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.description: help
    ToolTip.visible: help !== "" && hovered
    ToolTip.text: help
    ToolTip.delay: 600
}
