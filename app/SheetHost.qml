pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// Where a window-wide sheet appears while its workspace field is set; closing it in any way runs `onClosed`,
// where the field is cleared. The sheet's own view is set as `contentItem`; it shows its own title and takes
// the keyboard focus, so its default button answers the Return key.
Dialog {
    required property bool shown

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: 24
    closePolicy: Popup.CloseOnEscape
    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
}
