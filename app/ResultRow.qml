pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kelvara

// One entry of the results table. A warned entry is red throughout, except its vendor status, which keeps the
// colour of its own finding. Each cell names its text for a screen reader, the row icon says "Warnung" or the
// kind; pressing the name selects the row as a click does.
Rectangle {
    id: row

    required property int index
    required property string name
    required property string kind
    required property string version
    required property string status
    required property string architectures
    required property bool warned
    required property string vendorStatus
    required property int vendorTone
    required property string vendorHelp
    required property string symbol
    required property string symbolLabel
    required property int nameWidth
    required property var fixedWidths
    required property bool selected

    // A click (or the name's press action); `deselect` when the selected row was clicked with Ctrl or Cmd.
    signal activated(bool deselect)

    // Whether the list keeps the row aside for reuse. Qt only stops drawing such a row; hiding it takes it out
    // of what a screen reader reads too, where it would still stand with its old texts and selection.
    property bool pooled: false
    ListView.onPooled: pooled = true
    ListView.onReused: pooled = false
    visible: !pooled

    readonly property color secondary: palette.placeholderText
    readonly property color ink: warned ? AppPalette.red : palette.text
    readonly property color quiet: warned ? AppPalette.red : secondary

    implicitHeight: 28
    radius: 5
    color: selected ? Qt.rgba(AppPalette.emerald.r, AppPalette.emerald.g, AppPalette.emerald.b,
                              AppPalette.dark ? 0.45 : 0.18)
                    : "transparent"

    Row {
        anchors.fill: parent

        RowLayout {
            width: row.nameWidth
            height: parent.height
            spacing: 8
            SymbolIcon {
                Layout.leftMargin: 8
                symbol: row.symbol
                label: row.symbolLabel
                font.pixelSize: Typography.mediumSymbol
                color: row.quiet
            }
            Text {
                objectName: "nameCell"
                Layout.fillWidth: true
                Layout.rightMargin: 8
                text: row.name
                font.pixelSize: Typography.callout
                font.weight: Font.Medium
                color: row.ink
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.Cell
                Accessible.name: text
                Accessible.selectable: true
                Accessible.selected: row.selected
                Accessible.onPressAction: row.activated(false)
            }
        }
        TableCell {
            objectName: "kindCell"
            width: row.fixedWidths[0]
            text: row.kind
            color: row.quiet
        }
        TableCell {
            width: row.fixedWidths[1]
            text: row.version
            font.family: "monospace"
            color: row.ink
        }
        TableCell {
            width: row.fixedWidths[2]
            text: row.status
            font.weight: Font.Medium
            color: row.quiet
        }
        TableCell {
            objectName: "vendorCell"
            width: row.fixedWidths[3]
            text: row.vendorStatus
            color: row.vendorTone === ResultsModel.Alarm ? AppPalette.red
                 : row.vendorTone === ResultsModel.Caution ? AppPalette.orange : row.secondary
            help: row.vendorHelp
        }
        TableCell {
            width: row.fixedWidths[4]
            text: row.architectures
            font.pixelSize: Typography.callout
            color: row.quiet
        }
    }

    TapHandler {
        onTapped: (point) => row.activated(row.selected && (point.modifiers & (Qt.ControlModifier | Qt.MetaModifier)))
    }
}
