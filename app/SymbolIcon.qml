pragma ComponentBehavior: Bound
import QtQuick
import Kelvara

// One symbol drawn from the icon font. An icon beside its own text is decoration and stays out of the
// accessibility tree; an icon that stands alone says `label`. A plain text item: Qt's controls put their own
// role in place of the one given here once a screen reader starts.
Text {
    required property string symbol
    property string label

    color: palette.windowText
    font.family: Symbols.fontFamily
    font.pixelSize: Typography.symbol
    text: Symbols.glyph(symbol)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.role: Accessible.Graphic
    Accessible.name: label
    Accessible.ignored: label === ""
}
