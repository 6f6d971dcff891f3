pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A push button that a screen reader finds by its text and presses like a click, also where Qt keeps its
// own accessibility off; disabled, it ignores the press as it ignores the mouse and the keyboard.
Button {
    property string help

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: help
    Accessible.onPressAction: if (enabled) clicked()
    ToolTip.visible: help !== "" && hovered
    ToolTip.text: help
    ToolTip.delay: 600
}
