pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// A push button with a symbol before its text; the text is its accessible name.
TextButton {
    id: button

    required property string symbol

    contentItem: RowLayout {
        spacing: 6
        SymbolIcon {
            symbol: button.symbol
            font.pixelSize: button.font.pixelSize + 3
            color: button.palette.buttonText
            opacity: button.enabled ? 1 : 0.4
        }
        Label {
            text: button.text
            font: button.font
            color: button.palette.buttonText
            opacity: button.enabled ? 1 : 0.4
            Accessible.ignored: true
        }
    }
}
