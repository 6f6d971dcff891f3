pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as Controls
import Qt.labs.platform
import Kelvara

// The platform's global menu bar (macOS) over the window's commands: each item mirrors its command and triggers
// it. Loaded only where that menu bar exists.
MenuBar {
    id: bar

    property MainWindow window

    component CommandItems: Instantiator {
        id: items
        required property Menu menu
        required property list<Controls.Action> commands
        model: commands
        delegate: MenuItem {
            required property Controls.Action modelData
            text: modelData.text
            shortcut: modelData.shortcut
            enabled: modelData.enabled
            onTriggered: modelData.trigger()
        }
        onObjectAdded: (index, object) => items.menu.insertItem(index, object)
        onObjectRemoved: (index, object) => items.menu.removeItem(object)
    }

    Menu {
        id: applicationMenu
        title: "Kelvara"
        CommandItems {
            menu: applicationMenu
            commands: bar.window ? bar.window.applicationCommands : []
        }
    }
    Menu {
        id: fileMenu
        title: "Ablage"
        CommandItems {
            menu: fileMenu
            commands: bar.window ? bar.window.fileCommands : []
        }
    }
    Menu {
        id: editMenu
        title: "Bearbeiten"
        CommandItems {
            menu: editMenu
            commands: bar.window ? bar.window.editCommands : []
        }
    }
}
