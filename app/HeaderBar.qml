pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The title and the three main actions: scan, vendor check (or its cancel), add folders.
RowLayout {
    id: header

    required property ScanSession scanSession
    required property VendorCheck vendorCheck

    ColumnLayout {
        spacing: 5
        Label {
            text: "Kompatibilität prüfen"
            font.pixelSize: Typography.largeTitle
            font.weight: Font.DemiBold
        }
        Label {
            text: "Bereit für den nächsten macOS-Schritt."
            font.pixelSize: Typography.callout
            color: palette.placeholderText
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 12
    }

    RowLayout {
        spacing: 8

        TextButton {
            id: scanButton
            objectName: "scanButton"
            text: header.scanSession.scanning ? "Scan läuft …" : "MAC Prüfen"
            enabled: header.scanSession.canScan
            leftPadding: 14
            rightPadding: 14
            topPadding: 10
            bottomPadding: 10
            font.pixelSize: Typography.callout
            font.weight: Font.DemiBold
            onClicked: header.scanSession.scan()
            contentItem: RowLayout {
                spacing: 6
                SymbolIcon {
                    symbol: "magnifyingglass"
                    font.pixelSize: Typography.mediumSymbol
                    color: AppPalette.onEmerald
                }
                Label {
                    text: scanButton.text
                    font: scanButton.font
                    color: AppPalette.onEmerald
                    Accessible.ignored: true
                }
            }
            background: Rectangle {
                radius: 9
                color: header.scanSession.canScan ? AppPalette.emerald : AppPalette.inactiveFill
                opacity: scanButton.down ? 0.85 : 1
            }
        }

        TextButton {
            text: header.vendorCheck.checkingVendors ? "Online-Prüfung abbrechen" : "Hersteller online prüfen"
            enabled: header.vendorCheck.checkingVendors || header.vendorCheck.canCheckVendors
            padding: 9
            horizontalPadding: 12
            help: header.vendorCheck.checkingVendors ? ""
                                                   : "Prüft hinterlegte Herstellerseiten für alle gefundenen Einträge."
            onClicked: header.vendorCheck.checkingVendors ? header.vendorCheck.cancelVendorCheck()
                                                        : header.vendorCheck.checkAllManufacturers()
        }

        TextButton {
            text: "Ordner hinzufügen …"
            padding: 9
            horizontalPadding: 12
            enabled: header.scanSession.canAddFolders
            onClicked: header.scanSession.addFolders()
        }
    }
}
