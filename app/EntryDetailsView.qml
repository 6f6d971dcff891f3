pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// What the scan found about one entry and why it deserves attention: its title, kind and path, the advice
// texts that apply to its kind and verdict, and its Intel components.
ColumnLayout {
    id: entry

    required property EntryDetails details

    // "Im Finder zeigen": the file manager shows the entry's path selected.
    signal reveal(string path)

    readonly property color secondary: palette.placeholderText

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        spacing: 0
        SymbolIcon {
            visible: entry.details.warned
            Layout.rightMargin: 4
            symbol: "exclamationmark.triangle.fill"
            font.pixelSize: Typography.smallSymbol
            color: AppPalette.red
        }
        Label {
            visible: entry.details.warned
            Layout.rightMargin: 8
            text: "Warnung"
            font.pixelSize: Typography.body
            font.weight: Font.DemiBold
            color: AppPalette.red
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "detailsTitle"
            color: palette.windowText
            Layout.fillWidth: true
            Layout.rightMargin: 8
            text: entry.details.title
            font.pixelSize: Typography.body
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TextButton {
            text: "Im Finder zeigen"
            font.pixelSize: Typography.footnote
            onClicked: entry.reveal(entry.details.id)
        }
    }

    SelectableText {
        objectName: "detailsLocation"
        Layout.fillWidth: true
        text: entry.details.location
        font.pixelSize: Typography.caption
    }

    AdviceText {
        visible: entry.details.browserAdvice
        text: "Browser-Erweiterung: Web-Code und gepackte Erweiterungen erlauben keine verlässliche macOS-Kompatibilitätsbewertung anhand der Prozessorarchitektur. Browser-Version, Erweiterungs-API und Herstellerangaben manuell prüfen."
        color: AppPalette.orange
    }
    AdviceText {
        visible: entry.details.driverAdvice
        text: "Treiber/Systemkompatibilität separat beim Hersteller prüfen. Eine passende Prozessorarchitektur ist keine Freigabe für macOS 28."
        color: entry.details.warned ? AppPalette.red : entry.secondary
    }
    RowLayout {
        visible: entry.details.extensionAdvice
        Layout.fillWidth: true
        spacing: 6
        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            symbol: "exclamationmark.triangle.fill"
            font.pixelSize: Typography.body
            color: AppPalette.red
        }
        AdviceText {
            text: "Intel-Code innerhalb der Erweiterung gefunden. Kann optional sein; Host- und Herstellerkompatibilität prüfen."
            color: AppPalette.red
        }
    }
    AdviceText {
        visible: entry.details.rosettaAdvice
        text: "Intel-/Rosetta-Risiko: Die allgemeine Rosetta-Unterstützung endet nach macOS 27. Einzelne ältere Spiele sind ausgenommen. Hersteller nach Apple-Silicon-Version fragen; 32-Bit-Intel-Apps laufen bereits heute nicht mehr."
        color: AppPalette.red
    }

    DisclosureGroup {
        objectName: "componentsGroup"
        visible: entry.details.componentsLabel !== ""
        Layout.fillWidth: true
        label: entry.details.componentsLabel
        content: entry.details.components
        owner: entry.details.id
    }
}
