// `VendorCheck`: the vendor check of one window — the running check, its progress line, the entries it has
// examined and their report, and the check of all entries, of one entry and its cancellation. The findings
// land on the workspace's list; the run reads the page assignments the workspace holds. Its verbs keep the
// window's rules: a call the rule refuses returns at once. Main thread; only the downloads run elsewhere.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "inventory/app_result.h"
#include "manufacturer/vendor_source.h"
#include "workspace/vendor_task.h"

class VendorReportModel;
class Workspace;

class VendorCheck : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("workspace/vendor_report_model.h")
    Q_PROPERTY(bool checkingVendors READ checkingVendors NOTIFY checkingVendorsChanged FINAL)
    Q_PROPERTY(QString vendorProgress READ vendorProgress NOTIFY vendorProgressChanged FINAL)
    Q_PROPERTY(VendorTask* vendorTask READ vendorTask NOTIFY vendorTaskChanged FINAL)
    Q_PROPERTY(std::vector<AppResult> vendorRunResults READ vendorRunResults NOTIFY vendorRunResultsChanged FINAL)
    Q_PROPERTY(int vendorTotal READ vendorTotal NOTIFY vendorTotalChanged FINAL)
    Q_PROPERTY(int vendorPageCount READ vendorPageCount NOTIFY vendorPageCountChanged FINAL)
    Q_PROPERTY(bool vendorCancelled READ vendorCancelled NOTIFY vendorCancelledChanged FINAL)
    // What may happen now, as the window's rules say.
    Q_PROPERTY(bool canCheckVendors READ canCheckVendors NOTIFY allowedActionsChanged FINAL)
    // The last run's entries as the report lists them, with the run's counts.
    Q_PROPERTY(VendorReportModel* vendorReportModel READ vendorReportModel CONSTANT FINAL)

public:
    // `workspace` owns the check and holds the list and the assignments; `hosts` are the built-in pages' hosts,
    // `fetch` downloads one page.
    VendorCheck(Workspace& workspace, VendorHosts hosts, VendorTask::Fetch fetch);
    // A download still under way is stopped and waited for.
    ~VendorCheck() override;

    [[nodiscard]] bool checkingVendors() const { return m_checkingVendors; }
    [[nodiscard]] const QString& vendorProgress() const { return m_vendorProgress; }
    [[nodiscard]] VendorTask* vendorTask() const { return m_vendorTask.get(); }
    [[nodiscard]] const std::vector<AppResult>& vendorRunResults() const { return m_vendorRunResults; }
    [[nodiscard]] int vendorTotal() const { return m_vendorTotal; }
    [[nodiscard]] int vendorPageCount() const { return m_vendorPageCount; }
    [[nodiscard]] bool vendorCancelled() const { return m_vendorCancelled; }
    [[nodiscard]] bool canCheckVendors() const;
    [[nodiscard]] VendorReportModel* vendorReportModel() const { return m_vendorReportModel; }

    // Checks the vendor pages of every entry, or of the entry whose id is `only`; returns at once.
    void checkManufacturers(const std::optional<std::string>& only = std::nullopt);
    Q_INVOKABLE void checkAllManufacturers() { checkManufacturers(); }
    Q_INVOKABLE void checkManufacturer(const QString& id) { checkManufacturers(id.toStdString()); }
    Q_INVOKABLE void cancelVendorCheck();
    // A new scan starts: the last run's progress line, entries and counters go.
    void clearRun();

signals:
    void checkingVendorsChanged();
    void vendorProgressChanged();
    void vendorTaskChanged();
    void vendorRunResultsChanged();
    // Emitted just before vendorRunResultsChanged when entries were only appended, from index `from` on.
    void vendorRunResultsGrown(std::size_t from);
    void vendorTotalChanged();
    void vendorPageCountChanged();
    void vendorCancelledChanged();
    // One of the window's "may happen now" rules changed; the workspace announces it on each of its parts.
    void allowedActionsChanged();

private:
    void setVendorProgress(const QString& value);
    void followVendorRun();
    void finishVendorRun();

    Workspace& m_workspace;
    VendorHosts m_hosts;
    VendorTask::Fetch m_fetch;

    bool m_checkingVendors = false;
    QString m_vendorProgress;
    std::unique_ptr<VendorTask> m_vendorTask;
    std::vector<AppResult> m_vendorRunResults;
    int m_vendorTotal = 0;
    int m_vendorPageCount = 0;
    bool m_vendorCancelled = false;
    std::string m_pendingVendorText; // the run's newest text, shown once its step is done
    VendorReportModel* m_vendorReportModel = nullptr;
};
