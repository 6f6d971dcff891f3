pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The last vendor run entry by entry: its counts, why no page was read, and one card per checked entry with
// the way back to the entry in the list.
ColumnLayout {
    id: report

    property VendorReportModel entries
    property bool cancelled
    readonly property string title: cancelled ? "Herstellerprüfung abgebrochen" : "Ergebnis der Herstellerprüfung"

    signal inspect(string entryId)
    signal openLink(string address)
    signal dismissed

    spacing: 16
    focus: true
    Keys.onReturnPressed: dismissed()
    Keys.onEnterPressed: dismissed()
    // The sheet itself is no item a screen reader can see; its content stands for it, named by the title.
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Label {
        text: report.title
        font.pixelSize: Typography.title
        font.bold: true
    }
    Label {
        Layout.fillWidth: true
        text: report.entries.reportCountsText
        font.pixelSize: Typography.callout
        wrapMode: Text.Wrap
    }
    RowLayout {
        Layout.fillWidth: true
        visible: report.entries.emptyReason !== ""
        spacing: 6
        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            symbol: "info.circle"
            font.pixelSize: Typography.mediumSymbol
        }
        Label {
            Layout.fillWidth: true
            text: report.entries.emptyReason
            wrapMode: Text.Wrap
        }
    }
    Label {
        Layout.fillWidth: true
        text: "Quellen sind für Adobe, Microsoft Office und Zoom hinterlegt. Weitere offizielle Support-Seiten kannst du in den Eintragsdetails über „Quelle ändern“ ergänzen. Fehlende Angaben bestätigen keine Kompatibilität."
        font.pixelSize: Typography.caption
        color: palette.placeholderText
        wrapMode: Text.Wrap
    }
    ListView {
        id: cards
        objectName: "vendorReportCards"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 12
        model: report.entries
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            policy: ScrollBar.AlwaysOn
        }
        delegate: Rectangle {
            id: card

            required property string entryId
            required property string title
            required property string statusText
            required property bool incompatible
            required property string link
            required property string note

            width: cards.width - scrollBar.width - 4
            implicitHeight: content.implicitHeight + 20
            radius: 8
            // The platform's fourth-level fill at 40 %: the text colour, faintly, so it works in both appearances.
            color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.1 * 0.4)

            ColumnLayout {
                id: content
                anchors.fill: parent
                anchors.margins: 10
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    SymbolIcon {
                        visible: card.incompatible
                        symbol: "exclamationmark.triangle.fill"
                        font.pixelSize: Typography.smallSymbol
                        color: AppPalette.red
                    }
                    Label {
                        Layout.fillWidth: true
                        text: card.title
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    TextButton {
                        text: "In Liste zeigen"
                        font.pixelSize: Typography.footnote
                        topPadding: 2
                        bottomPadding: 2
                        onClicked: report.inspect(card.entryId)
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: card.statusText
                    color: card.incompatible ? AppPalette.red : palette.windowText
                    wrapMode: Text.Wrap
                }
                LinkButton {
                    Layout.maximumWidth: content.width
                    visible: card.link !== ""
                    text: card.link
                    font.pixelSize: Typography.caption
                    onClicked: report.openLink(card.link)
                }
                Label {
                    Layout.fillWidth: true
                    visible: card.note !== ""
                    text: card.note
                    font.pixelSize: Typography.caption
                    color: palette.placeholderText
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Item {
            Layout.fillWidth: true
        }
        TextButton {
            text: "Schließen"
            highlighted: true
            onClicked: report.dismissed()
        }
    }
}
