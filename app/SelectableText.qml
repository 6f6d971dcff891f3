pragma ComponentBehavior: Bound
import QtQuick
import Kelvara

// Text the user can select and copy (a path, an address, evidence), wrapped to its width; read by a screen
// reader as the text it shows.
TextEdit {
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    color: palette.text
    selectionColor: palette.highlight
    selectedTextColor: palette.highlightedText
    font.pixelSize: Typography.callout
    activeFocusOnTab: false
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
