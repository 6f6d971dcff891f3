pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The title row of the listed entries and the place of the results table, which takes the height left over.
ColumnLayout {
    id: results

    required property Workspace workspace
    // The results table, filling the height left over.
    default property alias table: tableHost.data

    spacing: 8

    RowLayout {
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        spacing: 8
        Label {
            text: results.workspace.tableTitle
            font.pixelSize: Typography.headline
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "filteredCount"
            text: results.workspace.filteredCountText
            font.pixelSize: Typography.caption
            color: palette.placeholderText
        }
        Item {
            Layout.fillWidth: true
        }
        BusyIndicator {
            objectName: "busyIndicator"
            visible: results.workspace.busy
            running: visible
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            padding: 0
        }
    }

    Item {
        id: tableHost
        objectName: "tableHost"
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}
