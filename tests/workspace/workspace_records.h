// Records built by a test, shown in a workspace as a finished scan or vendor run would leave them, so the views
// can be tried on findings and kinds no scan of a test tree produces.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "workspace/workspace.h"

class WorkspaceRecords {
public:
    // The list of a completed scan.
    static void showScan(Workspace& workspace, std::vector<AppResult> records)
    {
        workspace.setResults(std::move(records));
        workspace.assign(workspace.m_scanned, true, &Workspace::scannedChanged);
    }

    // The place a running scan reports it is at.
    static void showScanPath(Workspace& workspace, std::string path)
    {
        workspace.m_scanProgress.path = std::move(path);
        emit workspace.scanProgressChanged();
    }

    // The outcome of a vendor run over `items`, with its report shown.
    static void showVendorRun(Workspace& workspace, std::vector<AppResult> items, int pageCount, bool cancelled)
    {
        const QString count = QString::number(items.size());
        workspace.m_vendorRunResults = std::move(items);
        emit workspace.vendorRunResultsChanged();
        workspace.assign(workspace.m_vendorPageCount, pageCount, &Workspace::vendorPageCountChanged);
        workspace.assign(workspace.m_vendorCancelled, cancelled, &Workspace::vendorCancelledChanged);
        workspace.setVendorProgress(cancelled ? QStringLiteral("Online-Prüfung abgebrochen. %1/%1 Einträge geprüft.").arg(count)
                                              : QStringLiteral("Herstellerprüfung abgeschlossen: %1 Einträge.").arg(count));
        workspace.setShowVendorReport(true);
    }
};
