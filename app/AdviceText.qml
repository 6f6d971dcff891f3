pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// One advice text of the entry details: the callout size, wrapped to the pane's width.
Label {
    Layout.fillWidth: true
    font.pixelSize: Typography.callout
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
