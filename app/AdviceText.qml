pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One advice text of the entry details: the callout size, wrapped to the pane's width.
Label {
    Layout.fillWidth: true
    font.pixelSize: 12
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
