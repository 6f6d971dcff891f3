pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// Search box, the attention toggle and the export.
RowLayout {
    id: bar

    required property Workspace workspace

    spacing: 12

    // The find command: the search field takes the keys, its text selected to be typed over.
    function focusSearch() {
        searchField.forceActiveFocus(Qt.ShortcutFocusReason);
        searchField.selectAll();
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: searchRow.implicitHeight + 20
        radius: 8
        color: AppPalette.inset
        RowLayout {
            id: searchRow
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8
            SymbolIcon {
                symbol: "magnifyingglass"
                font.pixelSize: Typography.mediumSymbol
                color: palette.placeholderText
            }
            TextField {
                id: searchField
                objectName: "searchField"
                Layout.fillWidth: true
                placeholderText: "Einträge durchsuchen"
                text: bar.workspace.search
                font.pixelSize: Typography.callout
                padding: 0
                background: null
                onTextEdited: bar.workspace.search = text
                Accessible.role: Accessible.EditableText
                Accessible.name: placeholderText
                TextFieldMenu {
                    field: searchField
                }
            }
        }
    }

    CheckBox {
        text: "Nur Prüfbedarf"
        palette.window: AppPalette.indicatorBase
        font.pixelSize: Typography.footnote
        checked: bar.workspace.attentionOnly
        onToggled: bar.workspace.attentionOnly = checked
        Accessible.role: Accessible.CheckBox
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: checked
        Accessible.onToggleAction: bar.workspace.attentionOnly = !checked
        Accessible.onPressAction: bar.workspace.attentionOnly = !checked
    }

    SymbolButton {
        text: "Exportieren"
        symbol: "square.and.arrow.up"
        enabled: bar.workspace.canExport
        onClicked: bar.workspace.exportResults()
    }
}
