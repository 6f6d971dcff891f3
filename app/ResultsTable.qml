pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The listed entries in six columns, in the list's own order (the headers do not sort), one row selectable.
// Rows are recycled as they scroll and every cell binds to a value the model already decided, so tens of
// thousands of rows scroll like a few. Over an empty list, and only then, the empty state says why.
Rectangle {
    id: table

    required property Workspace workspace
    required property ScanSession scanSession

    // The fixed widths of columns 2 to 6; the first takes what is left.
    readonly property var fixedWidths: [115, 75, 110, 175, 110]
    readonly property int nameWidth: Math.max(120, width - 2 * frameInset - fixedWidths.reduce((a, b) => a + b, 0))
    readonly property int frameInset: 6

    color: palette.base
    radius: 8
    border.color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.1)
    clip: true

    Accessible.role: Accessible.Table
    Accessible.name: "Einträge"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: table.frameInset
        spacing: 0

        Row {
            id: header
            objectName: "tableHeader"
            Layout.fillWidth: true
            Repeater {
                model: ["Eintrag", "Typ", "Version", "Architekturprüfung", "macOS 28 / Hersteller", "Architektur"]
                Text {
                    required property string modelData
                    required property int index

                    width: index === 0 ? table.nameWidth : table.fixedWidths[index - 1]
                    leftPadding: 6
                    rightPadding: 4
                    topPadding: 4
                    bottomPadding: 6
                    text: modelData
                    font.pixelSize: Typography.footnote
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    font.weight: Font.Medium
                    color: palette.placeholderText
                    elide: Text.ElideRight
                    Accessible.role: Accessible.ColumnHeader
                    Accessible.name: text
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.1)
        }

        ListView {
            id: rows
            objectName: "resultRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: table.workspace.resultsModel
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            currentIndex: table.workspace.resultsModel.selectedRow
            highlightFollowsCurrentItem: false
            keyNavigationEnabled: false
            activeFocusOnTab: true
            ScrollBar.vertical: ScrollBar {}
            Keys.onUpPressed: if (currentIndex > 0) table.workspace.resultsModel.select(currentIndex - 1)
            Keys.onDownPressed: if (currentIndex < count - 1) table.workspace.resultsModel.select(currentIndex + 1)
            Keys.onEscapePressed: table.workspace.selection = ""

            delegate: ResultRow {
                width: rows.width
                nameWidth: table.nameWidth
                fixedWidths: table.fixedWidths
                selected: !pooled && index === rows.currentIndex
                onActivated: (deselect) => {
                    rows.forceActiveFocus();
                    if (deselect) {
                        table.workspace.selection = "";
                    } else {
                        table.workspace.resultsModel.select(index);
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "emptyState"
        anchors.fill: parent
        visible: !table.scanSession.scanning && !table.workspace.hasResults
        color: AppPalette.canvas

        ColumnLayout {
            anchors.centerIn: parent
            spacing: 12
            SymbolIcon {
                Layout.alignment: Qt.AlignHCenter
                symbol: "checkmark.shield"
                font.pixelSize: Typography.emptySymbol
                font.weight: Font.ExtraLight
                color: AppPalette.emerald
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                color: palette.windowText
                text: table.scanSession.scanned ? "Keine Einträge gefunden" : "Ein klarer Blick auf deine Apps."
                font.pixelSize: Typography.emptyTitle
                font.weight: Font.Medium
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "Starte eine Prüfung, um Intel-Apps und mögliche\nKompatibilitätsprobleme zu finden."
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Typography.callout
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(fontInfo.pixelSize * 1.2) + 4
                color: palette.placeholderText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
