#include "workspace/scan_session.h"

#include <QMetaObject>

#include "core/freed_memory.h"
#include "inventory/scan_locations.h"
#include "inventory/scan_policy.h"
#include "workspace/assign_field.h"
#include "workspace/display_text.h"
#include "workspace/vendor_check.h"
#include "workspace/workspace.h"

namespace {

// A standard scan reports every entry it starts and finishes. Each snapshot that adds entries costs the main
// thread a pass over the whole list (copy, filter, counts, the table's rows), so snapshots are taken at most
// this often; the mailbox meanwhile keeps only the newest, and nothing is lost but intermediate states.
constexpr auto kSnapshotInterval = std::chrono::milliseconds(100);

QString scanNoticeText(const ScanReport& report, bool wholeMac, bool withWarnings)
{
    QString notice = wholeMac ? QStringLiteral("Erweiterter Scan") : QStringLiteral("Standardprüfung");
    const QString count = QString::number(report.apps.size());
    notice += report.cancelled
                  ? QStringLiteral(" abgebrochen · ") + count + QStringLiteral(" fertige Ergebnisse bleiben erhalten.")
                  : QStringLiteral(" abgeschlossen · ") + count + QStringLiteral(" Einträge gefunden.");
    if (withWarnings) {
        notice += QStringLiteral(" Zugriffshinweise beachten.");
    }
    return notice;
}

} // namespace

ScanSession::ScanSession(Workspace& workspace, PlatformServices& platform, ScanRun::ScanFunction scanner)
    : QObject(&workspace), m_workspace(workspace), m_platform(platform), m_scanner(std::move(scanner))
{
    m_snapshotPace = new QTimer(this);
    m_snapshotPace->setSingleShot(true);
    connect(m_snapshotPace, &QTimer::timeout, this, &ScanSession::applySnapshot);
}

ScanSession::~ScanSession()
{
    m_scanRun.reset();
}

bool ScanSession::canScan() const
{
    return !m_workspace.busy();
}

bool ScanSession::canChangeScope() const
{
    return !m_workspace.busy();
}

bool ScanSession::canAddFolders() const
{
    return !m_workspace.busy();
}

QString ScanSession::accessProblemsTitle() const
{
    return QStringLiteral("Zugriffshinweise (") + QString::number(m_warnings.size()) +
           QStringLiteral(") – Suche in einigen Bereichen unvollständig");
}

QString ScanSession::extraRootsText() const
{
    return m_extraRoots.isEmpty() ? QString()
                                  : QStringLiteral("+") + QString::number(m_extraRoots.size()) +
                                        QStringLiteral(" Ordner");
}

QString ScanSession::scanPath() const
{
    return qText(m_scanProgress.path);
}

QString ScanSession::scanStatusText() const
{
    if (m_scanProgress.isPaused) {
        return QStringLiteral("Pausiert · ") + QString::fromStdString(m_scanProgress.appName);
    }
    if (m_pauseRequested) {
        return QStringLiteral("Pause wird vorbereitet …");
    }
    return QStringLiteral("Prüfe: ") + QString::fromStdString(m_scanProgress.appName);
}

QString ScanSession::scanCountersText() const
{
    return groupedCount(m_scanProgress.completedApps) + QStringLiteral(" Einträge · ") +
           groupedCount(m_scanProgress.visitedItems) + QStringLiteral(" Orte");
}

void ScanSession::setScanning(bool value)
{
    assignField(*this, m_scanning, value, &ScanSession::scanningChanged);
    m_workspace.reviewAllowedActions();
}

// Every snapshot counts as a change: comparing two would walk both record lists.
void ScanSession::setScanProgress(ScanProgress value)
{
    m_scanProgress = std::move(value);
    emit scanProgressChanged();
    emit scanStatusChanged();
}

void ScanSession::setPauseRequested(bool value)
{
    if (assignField(*this, m_pauseRequested, value, &ScanSession::pauseRequestedChanged)) {
        emit scanStatusChanged();
    }
}

void ScanSession::setWholeMac(bool value)
{
    if (!canChangeScope()) {
        return;
    }
    assignField(*this, m_wholeMac, value, &ScanSession::wholeMacChanged);
}

void ScanSession::scan()
{
    if (!canScan()) {
        return;
    }
    setScanning(true);
    m_workspace.showScanList({});
    assignField(*this, m_warnings, QStringList(), &ScanSession::warningsChanged);
    m_workspace.setSelection(QString());
    setPauseRequested(false);
    setScanProgress(ScanProgress());
    assignField(*this, m_scanNotice, QString(), &ScanSession::scanNoticeChanged);
    m_workspace.vendorCheck()->clearRun();

    m_scanWholeMac = m_wholeMac;
    std::vector<std::string> additional;
    for (const QUrl& root : m_extraRoots) {
        additional.push_back(root.toLocalFile().toStdString());
    }
    auto roots = ScanLocations::roots(m_scanWholeMac, m_platform.homeFolder().toStdString(), additional);
    const ScanPolicy& policy = m_scanWholeMac ? ScanPolicy::wholeMac : ScanPolicy::standard;
    const std::uint64_t number = ++m_scanRunNumber;
    // The worker only posts; everything it reports is applied here, on the main thread, in the order posted.
    m_scanRun = std::make_unique<ScanRun>(
        std::move(roots), policy, m_scanner,
        [this, number] {
            QMetaObject::invokeMethod(
                this, [this, number] { takeSnapshot(number); }, Qt::QueuedConnection);
        },
        [this, number] {
            QMetaObject::invokeMethod(
                this, [this, number] { finishScan(number); }, Qt::QueuedConnection);
        });
    m_scanControl = &m_scanRun->control();
    emit scanControlChanged();
}

void ScanSession::takeSnapshot(std::uint64_t run)
{
    if (run != m_scanRunNumber || !m_scanRun || m_snapshotPace->isActive()) {
        return;
    }
    const auto due = m_lastSnapshot + kSnapshotInterval;
    const auto now = std::chrono::steady_clock::now();
    if (now < due) {
        m_snapshotPace->start(std::chrono::ceil<std::chrono::milliseconds>(due - now));
        return;
    }
    applySnapshot();
}

void ScanSession::applySnapshot()
{
    if (!m_scanRun) {
        return;
    }
    m_lastSnapshot = std::chrono::steady_clock::now();
    std::optional<ScanProgress> snapshot = m_scanRun->takeSnapshot();
    if (!snapshot) {
        return;
    }
    // The list is in place before anyone hears of the snapshot.
    m_workspace.showScanSnapshot(snapshot->completedResults);
    setScanProgress(std::move(*snapshot));
}

void ScanSession::finishScan(std::uint64_t run)
{
    if (run != m_scanRunNumber || !m_scanRun) {
        return;
    }
    // The last snapshot is shown before the report, however recently the one before it was.
    m_snapshotPace->stop();
    applySnapshot();
    ScanReport report = m_scanRun->takeReport();
    QStringList warnings;
    for (const std::string& warning : report.warnings) {
        warnings.push_back(QString::fromStdString(warning));
    }
    const QString notice = scanNoticeText(report, m_scanWholeMac, !warnings.isEmpty());
    m_workspace.showScanList(std::move(report.apps));
    assignField(*this, m_warnings, std::move(warnings), &ScanSession::warningsChanged);
    setScanning(false);
    assignField(*this, m_scanned, true, &ScanSession::scannedChanged);
    setPauseRequested(false);
    m_scanControl = nullptr;
    m_scanRun.reset();
    // The last snapshot stays shown, but its records are the list's own: kept in the snapshot as well, the
    // scan's whole store would stay alive beside the list for as long as the window is open.
    m_scanProgress.completedResults = ResultList();
    emit scanProgressChanged();
    returnFreedMemory();
    emit scanControlChanged();
    assignField(*this, m_scanNotice, notice, &ScanSession::scanNoticeChanged);
}

void ScanSession::togglePause()
{
    setPauseRequested(!m_pauseRequested);
    if (m_scanControl != nullptr) {
        m_scanControl->setPaused(m_pauseRequested);
    }
}

void ScanSession::cancelScan()
{
    if (m_scanControl != nullptr) {
        m_scanControl->cancel();
    }
}

void ScanSession::addFolders()
{
    if (!canAddFolders()) {
        return;
    }
    const std::optional<QList<QUrl>> chosen = m_platform.chooseFolders();
    if (!chosen) {
        return;
    }
    bool added = false;
    for (const QUrl& folder : *chosen) {
        if (!m_extraRoots.contains(folder)) {
            m_extraRoots.push_back(folder);
            added = true;
        }
    }
    if (added) {
        emit extraRootsChanged();
    }
}
