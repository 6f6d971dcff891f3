pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// One headline number with its label; the warning tile's number turns red above zero.
ColumnLayout {
    id: tile

    required property string label
    required property string countText
    property bool raised: false

    spacing: 4
    Label {
        objectName: "summaryNumber"
        text: tile.countText
        font.pixelSize: Typography.largeTitle
        font.weight: Font.Medium
        color: tile.raised ? AppPalette.alarm : palette.windowText
        Accessible.description: tile.label
    }
    Label {
        text: tile.label
        font.pixelSize: Typography.footnote
        color: palette.placeholderText
    }
}
