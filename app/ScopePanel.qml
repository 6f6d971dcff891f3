pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// What the next scan covers: standard or whole-Mac scope with its texts, the switch, and the added folders.
PanelSurface {
    id: panel

    required property ScanSession session
    readonly property bool wide: session.wholeMac

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            spacing: 14
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 12
                color: Qt.rgba(AppPalette.emerald.r, AppPalette.emerald.g, AppPalette.emerald.b, 0.09)
                SymbolIcon {
                    objectName: "scopeIcon"
                    anchors.centerIn: parent
                    symbol: panel.wide ? "internaldrive" : "folder.badge.gearshape"
                    font.pixelSize: Typography.panelSymbol
                    color: AppPalette.emerald
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    text: panel.wide ? "Erweiterte Suche" : "Standardprüfung"
                    font.pixelSize: Typography.body
                    font.weight: Font.DemiBold
                }
                Label {
                    Layout.fillWidth: true
                    text: panel.wide ? "Alle üblichen lokalen Software-Orte – persönliche Ordner nur nach Auswahl."
                                     : "Programmordner und bekannte Installationsorte für Plugins und Erweiterungen."
                    font.pixelSize: Typography.callout
                    color: palette.placeholderText
                    wrapMode: Text.Wrap
                }
            }
            // The label stands left of the switch, which sits at the panel's edge; it toggles it like a click
            // on the switch.
            Label {
                objectName: "scopeSwitchLabel"
                text: scopeSwitch.label
                font.pixelSize: Typography.callout
                enabled: scopeSwitch.enabled
                Accessible.ignored: true
                TapHandler {
                    enabled: scopeSwitch.enabled
                    onTapped: panel.session.wholeMac = !scopeSwitch.checked
                }
            }
            Switch {
                id: scopeSwitch
                readonly property string label: "Ganzen Mac durchsuchen"
                palette.window: AppPalette.indicatorBase
                rightPadding: 0
                checked: panel.wide
                enabled: panel.session.canChangeScope
                onToggled: panel.session.wholeMac = checked
                readonly property string help: "Erweitert die Prüfung um weitere lokale Installationsorte. "
                                                + "Persönliche Ordner werden nicht automatisch durchsucht."
                Accessible.role: Accessible.CheckBox
                Accessible.name: label
                Accessible.checkable: true
                Accessible.checked: checked
                Accessible.onToggleAction: if (enabled) panel.session.wholeMac = !checked
                Accessible.onPressAction: if (enabled) panel.session.wholeMac = !checked
                Accessible.description: help
                ToolTip.visible: hovered
                ToolTip.text: help
                ToolTip.delay: 600
            }
        }

        RowLayout {
            spacing: 8
            SymbolIcon {
                symbol: "info.circle"
                font.pixelSize: Typography.callout
                color: palette.placeholderText
            }
            Label {
                text: panel.wide ? "Ohne automatische Suche in Dokumenten, Schreibtisch, Downloads, Fotos und Cloud. Weitere Software-Ordner gezielt hinzufügen."
                                 : "Nur lesend. Weitere Installationsorte über „Ordner hinzufügen“. Herstellerangaben werden separat online geprüft."
                font.pixelSize: Typography.caption
                color: palette.placeholderText
            }
            Label {
                visible: text !== ""
                text: panel.session.extraRootsText
                font.pixelSize: Typography.caption
                font.weight: Font.DemiBold
                color: palette.placeholderText
            }
        }
    }
}
