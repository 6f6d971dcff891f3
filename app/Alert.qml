pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A window-wide alert driven by a workspace field: it opens and closes with `shown`; whoever drives it clears
// the field in `onClosed`, which every way of closing passes through.
Dialog {
    id: alert

    required property bool shown
    property string message
    default property alias buttons: box.contentData

    modal: true
    anchors.centerIn: Overlay.overlay
    width: 460
    closePolicy: Popup.CloseOnEscape
    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()

    // The popup itself is no item a screen reader can see; its content stands for it, named by the title.
    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: alert.title
        Accessible.description: alert.message
        Label {
            Layout.fillWidth: true
            text: alert.message
            wrapMode: Text.Wrap
        }
    }
    footer: DialogButtonBox {
        id: box
    }

    // Return presses the default button, the one that accepts, as on every platform's alerts.
    function pressDefault() {
        for (let i = 0; i < box.contentChildren.length; ++i) {
            const button = box.contentChildren[i];
            if (button.DialogButtonBox.buttonRole === DialogButtonBox.AcceptRole) {
                button.clicked();
                return;
            }
        }
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: alert.opened
        onActivated: alert.pressDefault()
    }
}
