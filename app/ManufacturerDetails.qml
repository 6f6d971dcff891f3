pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The entry's vendor source and its last vendor finding, with the user's own assignment and the check of this
// one entry. A running scan or vendor check disables the whole section.
ColumnLayout {
    id: vendor

    required property EntryDetails details

    signal edit
    signal check
    signal openLink(url address)

    readonly property color secondary: palette.placeholderText

    spacing: 7

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            Layout.fillWidth: true
            color: palette.windowText
            text: "Herstellerangaben · macOS 28"
            font.pixelSize: Typography.body
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TextButton {
            text: "Quelle ändern …"
            font.pixelSize: Typography.footnote
            onClicked: vendor.edit()
        }
        TextButton {
            text: "Diesen Eintrag online prüfen"
            font.pixelSize: Typography.footnote
            enabled: vendor.details.hasSource
            onClicked: vendor.check()
        }
    }

    AdviceText {
        objectName: "findingMissing"
        visible: !vendor.details.hasFinding
        text: vendor.details.findingMissingText
        color: vendor.secondary
    }

    ColumnLayout {
        objectName: "finding"
        visible: vendor.details.hasFinding
        Layout.fillWidth: true
        spacing: 7
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            SymbolIcon {
                visible: vendor.details.findingIncompatible
                symbol: "exclamationmark.triangle.fill"
                font.pixelSize: Typography.body
                color: AppPalette.red
            }
            Label {
                objectName: "findingStatus"
                Layout.fillWidth: true
                text: vendor.details.findingStatus
                font.pixelSize: Typography.callout
                font.bold: true
                color: vendor.details.findingIncompatible ? AppPalette.red : palette.text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Label {
                text: vendor.details.checkedAtText
                font.pixelSize: Typography.caption
                color: vendor.secondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        AdviceText {
            text: vendor.details.note
        }
        Rectangle {
            objectName: "evidenceBox"
            visible: vendor.details.evidence !== ""
            Layout.fillWidth: true
            implicitHeight: evidence.implicitHeight + 16
            radius: 6
            color: AppPalette.canvas
            SelectableText {
                id: evidence
                anchors.fill: parent
                anchors.margins: 8
                text: vendor.details.evidence
            }
        }
    }

    ColumnLayout {
        objectName: "sourceRow"
        visible: vendor.details.hasSource
        Layout.fillWidth: true
        spacing: 2
        RowLayout {
            spacing: 6
            Label {
                text: vendor.details.sourceLabel
                font.pixelSize: Typography.caption
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            LinkButton {
                text: vendor.details.sourceLinkText
                help: vendor.details.sourceUrl
                onClicked: vendor.openLink(vendor.details.sourceUrl)
            }
        }
        SelectableText {
            Layout.fillWidth: true
            text: vendor.details.sourceUrlText
            font.pixelSize: Typography.caption
            color: vendor.secondary
        }
    }

    Label {
        Layout.fillWidth: true
        text: "Automatischer Textabgleich, keine verbindliche Freigabe. Tabellen, Versionsbereiche, JavaScript-Seiten und nicht zuordenbare Aussagen erfordern eine manuelle Prüfung. Keine Aussage gefunden ≠ kompatibel."
        font.pixelSize: Typography.caption
        color: vendor.secondary
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
