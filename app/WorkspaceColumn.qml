pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The right-hand column: its sections in order, each shown by its condition and taking no space otherwise.
Rectangle {
    id: column

    required property Workspace workspace

    color: AppPalette.canvas

    function focusSearch() {
        filterBar.focusSearch();
    }

    // The shown sections at their least heights with the spacing between them: a section that gives way names
    // its least height, the others need their natural height.
    function leastHeight(): real {
        let total = 0;
        let shown = 0;
        for (let i = 0; i < sections.children.length; ++i) {
            const section = sections.children[i];
            if (!section.visible) {
                continue;
            }
            const least = section.Layout.minimumHeight > 0 ? section.Layout.minimumHeight : section.implicitHeight;
            total += least + section.Layout.topMargin + section.Layout.bottomMargin;
            shown += 1;
        }
        return total + Math.max(0, shown - 1) * sections.spacing;
    }

    // When the window is too low for every shown section at its least height, the column scrolls instead of
    // letting its sections overlap.
    Flickable {
        id: scroller
        objectName: "columnScroller"
        anchors.fill: parent
        anchors.margins: 24
        contentWidth: width
        contentHeight: Math.max(height, column.leastHeight())
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: interactive
        ScrollBar.vertical: ScrollBar {
            policy: scroller.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            id: sections
            width: scroller.width
            height: scroller.contentHeight
            spacing: 18

            HeaderBar {
                Layout.fillWidth: true
                Layout.bottomMargin: 6
                scanSession: column.workspace.scanSession
                vendorCheck: column.workspace.vendorCheck
            }
            ScopePanel {
                Layout.fillWidth: true
                session: column.workspace.scanSession
            }
            SummaryStrip {
                objectName: "summaryStrip"
                Layout.fillWidth: true
                visible: column.workspace.hasResults || column.workspace.scanSession.scanning
                workspace: column.workspace
            }
            ScanStatus {
                objectName: "scanStatus"
                Layout.fillWidth: true
                visible: column.workspace.scanSession.scanning
                session: column.workspace.scanSession
            }
            ScanNotice {
                objectName: "scanNotice"
                Layout.fillWidth: true
                visible: !column.workspace.scanSession.scanning && column.workspace.scanSession.scanNotice !== ""
                session: column.workspace.scanSession
            }
            PanelSurface {
                objectName: "vendorPanelHost"
                Layout.fillWidth: true
                visible: column.workspace.vendorCheck.vendorProgress !== ""
                padding: 12
                VendorStatusPanel {
                    anchors.fill: parent
                    running: column.workspace.vendorCheck.checkingVendors
                    cancelled: column.workspace.vendorCheck.vendorCancelled
                    progressText: column.workspace.vendorCheck.vendorProgress
                    checked: column.workspace.vendorCheck.vendorReportModel.count
                    total: column.workspace.vendorCheck.vendorTotal
                    countsText: column.workspace.vendorCheck.vendorReportModel.statusCountsText
                    onShowReport: column.workspace.showVendorReport = true
                }
            }
            FilterBar {
                id: filterBar
                Layout.fillWidth: true
                workspace: column.workspace
            }
            ResultsSection {
                Layout.fillWidth: true
                Layout.fillHeight: true
                // The table keeps a few rows in view; the details give way first and scroll inside.
                Layout.minimumHeight: 100
                workspace: column.workspace
                ResultsTable {
                    objectName: "resultsTable"
                    anchors.fill: parent
                    workspace: column.workspace
                    scanSession: column.workspace.scanSession
                }
            }
            Repeater {
                // The details pane is made anew each time an entry comes to be shown: Qt 6.4's layouts miss changes
                // made while their pane is hidden.
                model: column.workspace.entryDetails.present ? 1 : 0
                DetailsPane {
                    objectName: "detailsHost"
                    Layout.fillWidth: true
                    Layout.maximumHeight: 230
                    Layout.minimumHeight: Math.min(implicitHeight, 72)
                    Layout.preferredHeight: implicitHeight
                    Layout.fillHeight: true
                    workspace: column.workspace
                    vendorCheck: column.workspace.vendorCheck
                }
            }
            AccessProblems {
                objectName: "accessProblems"
                Layout.fillWidth: true
                visible: column.workspace.scanSession.hasWarnings
                session: column.workspace.scanSession
            }
            MenuSeparator {
                Layout.fillWidth: true
                padding: 0
            }
            Footer {
                Layout.fillWidth: true
                workspace: column.workspace
            }
        }
    }
}
