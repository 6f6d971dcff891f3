pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kelvara

// A text cell of the results table: one line, cut at the end, named for a screen reader by its text; with
// `help`, shown when the pointer rests on it. A plain text item, so that the cell role stays (Qt's controls put
// their own role in place of the one given here once a screen reader starts).
Text {
    property string help

    height: parent ? parent.height : implicitHeight
    leftPadding: 6
    rightPadding: 6
    verticalAlignment: Text.AlignVCenter
    font.pixelSize: Typography.footnote
    elide: Text.ElideRight
    maximumLineCount: 1
    Accessible.role: Accessible.Cell
    Accessible.name: text
    Accessible.description: help

    HoverHandler {
        id: hover
    }
    ToolTip.visible: help !== "" && hover.hovered
    ToolTip.text: help
    ToolTip.delay: 500
}
