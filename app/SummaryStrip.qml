pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// Three numbers over the whole result list, whatever the filters.
RowLayout {
    id: strip

    required property Workspace workspace

    spacing: 28
    Layout.topMargin: 4
    Layout.bottomMargin: 4

    SummaryValue {
        label: "Einträge gefunden"
        countText: strip.workspace.entriesCountText
    }
    ToolSeparator {
        orientation: Qt.Vertical
        Layout.preferredHeight: 32
    }
    SummaryValue {
        objectName: "warningTile"
        label: "Intel / Warnungen"
        countText: strip.workspace.warningCountText
        raised: strip.workspace.warningsRaised
    }
    ToolSeparator {
        orientation: Qt.Vertical
        Layout.preferredHeight: 32
    }
    SummaryValue {
        label: "Quellen ausgewertet"
        countText: strip.workspace.evaluatedCountText
    }
    Item {
        Layout.fillWidth: true
    }
}
