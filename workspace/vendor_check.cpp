#include "workspace/vendor_check.h"

#include "manufacturer/vendor_run.h"
#include "workspace/assign_field.h"
#include "workspace/vendor_report_model.h"
#include "workspace/workspace.h"

VendorCheck::VendorCheck(Workspace& workspace, VendorHosts hosts, VendorTask::Fetch fetch)
    : QObject(&workspace), m_workspace(workspace), m_hosts(std::move(hosts)), m_fetch(std::move(fetch))
{
    // The report is told what it shows; it hears of each change before the views do.
    m_vendorReportModel = new VendorReportModel(m_vendorRunResults, this);
    connect(this, &VendorCheck::vendorRunResultsGrown, m_vendorReportModel, &VendorReportModel::grow);
    connect(this, &VendorCheck::vendorRunResultsChanged, m_vendorReportModel, &VendorReportModel::reset);
    connect(this, &VendorCheck::vendorPageCountChanged, m_vendorReportModel,
            [this] { m_vendorReportModel->setPageCount(m_vendorPageCount); });
}

VendorCheck::~VendorCheck()
{
    m_vendorTask.reset();
}

bool VendorCheck::canCheckVendors() const
{
    return !m_workspace.busy();
}

void VendorCheck::setVendorProgress(const QString& value)
{
    assignField(*this, m_vendorProgress, value, &VendorCheck::vendorProgressChanged);
}

void VendorCheck::clearRun()
{
    setVendorProgress(QString());
    assignField(*this, m_vendorRunResults, std::vector<AppResult>(), &VendorCheck::vendorRunResultsChanged);
    assignField(*this, m_vendorTotal, 0, &VendorCheck::vendorTotalChanged);
    assignField(*this, m_vendorPageCount, 0, &VendorCheck::vendorPageCountChanged);
}

void VendorCheck::checkManufacturers(const std::optional<std::string>& only)
{
    if (!canCheckVendors()) {
        return;
    }
    std::vector<AppResult> targets = VendorRun::targets(m_workspace.results(), only);
    if (targets.empty()) {
        m_workspace.setShowScanRequired(true);
        return;
    }
    m_workspace.refreshSourceOverrides(); // the run checks the pages assigned now, also by another window or kelvara-cli
    assignField(*this, m_checkingVendors, true, &VendorCheck::checkingVendorsChanged);
    m_workspace.reviewAllowedActions();
    assignField(*this, m_vendorRunResults, std::vector<AppResult>(), &VendorCheck::vendorRunResultsChanged);
    assignField(*this, m_vendorTotal, int(targets.size()), &VendorCheck::vendorTotalChanged);
    assignField(*this, m_vendorPageCount, 0, &VendorCheck::vendorPageCountChanged);
    assignField(*this, m_vendorCancelled, false, &VendorCheck::vendorCancelledChanged);
    m_vendorTask = std::make_unique<VendorTask>(
        std::move(targets), m_workspace.sourceOverrides(), m_hosts, m_fetch,
        VendorTask::Sinks{
            .progress = [this](const std::string& text) { m_pendingVendorText = text; },
            .record = [this](const std::string& id,
                             const VendorFinding& finding) { m_workspace.recordFinding(id, finding); },
            .stepped = [this] { followVendorRun(); },
            .finished = [this] { finishVendorRun(); },
        },
        this); // a child, so a task released at the finish goes with the window even if no event loop follows
    m_vendorTask->start();
    emit vendorTaskChanged();
}

void VendorCheck::followVendorRun()
{
    const VendorRun& run = m_vendorTask->run();
    // The run only appends: copying its whole list per step would make a long run quadratic.
    const std::size_t known = m_vendorRunResults.size();
    if (run.runResults().size() > known) {
        m_vendorRunResults.insert(m_vendorRunResults.end(), run.runResults().begin() + std::ptrdiff_t(known),
                                  run.runResults().end());
        emit vendorRunResultsGrown(known);
        emit vendorRunResultsChanged();
    }
    assignField(*this, m_vendorPageCount, int(run.pageCount()), &VendorCheck::vendorPageCountChanged);
    // The final text waits for the finish, which shows it after the cancelled flag and the report.
    if (!run.finished()) {
        setVendorProgress(QString::fromStdString(m_pendingVendorText));
    }
}

void VendorCheck::finishVendorRun()
{
    assignField(*this, m_vendorCancelled, m_vendorTask->run().cancelled(), &VendorCheck::vendorCancelledChanged);
    m_workspace.setShowVendorReport(true);
    setVendorProgress(QString::fromStdString(m_pendingVendorText));
    assignField(*this, m_checkingVendors, false, &VendorCheck::checkingVendorsChanged);
    m_workspace.reviewAllowedActions();
    // Still on the task's own call stack: it goes once the event loop is back.
    m_vendorTask.release()->deleteLater();
    emit vendorTaskChanged();
}

void VendorCheck::cancelVendorCheck()
{
    if (m_vendorTask) {
        m_vendorTask->cancel();
    }
}
