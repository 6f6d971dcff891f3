pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The selected entry's details and its vendor section on the inset background, scrolling inside once they are
// taller than the room they get.
ScrollView {
    id: pane

    required property Workspace workspace
    required property VendorCheck vendorCheck

    implicitHeight: content.implicitHeight + topPadding + bottomPadding
    padding: 16
    clip: true
    contentWidth: availableWidth
    background: Rectangle {
        color: AppPalette.inset
        radius: 12
    }

    ColumnLayout {
        id: content
        width: pane.availableWidth
        spacing: 12
        EntryDetailsView {
            Layout.fillWidth: true
            details: pane.workspace.entryDetails
            onReveal: (path) => pane.workspace.reveal(path)
        }
        MenuSeparator {
            Layout.fillWidth: true
            padding: 0
        }
        ManufacturerDetails {
            objectName: "manufacturerDetails"
            Layout.fillWidth: true
            details: pane.workspace.entryDetails
            enabled: pane.workspace.canEditSources && pane.vendorCheck.canCheckVendors
            onEdit: pane.workspace.editingSource = true
            onCheck: pane.vendorCheck.checkManufacturer(pane.workspace.entryDetails.id)
            onOpenLink: (address) => pane.workspace.openLink(address)
        }
    }
}
