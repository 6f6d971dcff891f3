pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The edit commands of a text field as its context menu, opened by the secondary button. Qt 6.4's fields have
// none of their own; the texts are Qt's, so the menu speaks the user's language as every menu Qt draws does.
Item {
    id: host

    required property TextInput field

    anchors.fill: parent

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            host.field.forceActiveFocus();
            menu.popup();
        }
    }

    Menu {
        id: menu
        objectName: "textFieldMenu"
        MenuItem {
            text: qsTranslate("QLineEdit", "&Undo")
            enabled: host.field.canUndo
            onTriggered: host.field.undo()
        }
        MenuItem {
            text: qsTranslate("QLineEdit", "&Redo")
            enabled: host.field.canRedo
            onTriggered: host.field.redo()
        }
        MenuSeparator {}
        MenuItem {
            text: qsTranslate("QLineEdit", "Cu&t")
            enabled: !host.field.readOnly && host.field.selectedText !== ""
            onTriggered: host.field.cut()
        }
        MenuItem {
            text: qsTranslate("QLineEdit", "&Copy")
            enabled: host.field.selectedText !== ""
            onTriggered: host.field.copy()
        }
        MenuItem {
            text: qsTranslate("QLineEdit", "&Paste")
            enabled: !host.field.readOnly && host.field.canPaste
            onTriggered: host.field.paste()
        }
        MenuItem {
            text: qsTranslate("QLineEdit", "Delete")
            enabled: !host.field.readOnly && host.field.selectedText !== ""
            onTriggered: host.field.remove(host.field.selectionStart, host.field.selectionEnd)
        }
        MenuSeparator {}
        MenuItem {
            text: qsTranslate("QLineEdit", "Select All")
            enabled: host.field.text !== ""
            onTriggered: host.field.selectAll()
        }
    }
}
