pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kelvara

// Where a window-wide sheet appears while its workspace field is set; closing it in any way runs `onClosed`,
// where the field is cleared. The sheet's own view is set as `contentItem`.
Dialog {
    required property bool shown

    modal: true
    anchors.centerIn: Overlay.overlay
    padding: 24
    closePolicy: Popup.CloseOnEscape
    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
}
