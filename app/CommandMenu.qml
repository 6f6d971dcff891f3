pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// One menu of the in-window menu bar over a list of the window's commands.
Menu {
    id: menu

    required property list<Action> commands

    Repeater {
        model: menu.commands
        MenuItem {
            required property Action modelData
            action: modelData
        }
    }
}
