#include "workspace/workspace.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include <QMetaObject>

#include "core/atomic_file.h"
#include "core/freed_memory.h"
#include "inventory/csv_export.h"
#include "inventory/scan_locations.h"
#include "inventory/scan_policy.h"
#include "manufacturer/source_override.h"
#include "manufacturer/vendor_run.h"
#include "workspace/app_version.h"
#include "workspace/display_text.h"
#include "workspace/entry_details.h"
#include "workspace/navigation_model.h"
#include "workspace/results_model.h"
#include "workspace/scan_run.h"
#include "workspace/vendor_report_model.h"
#include "workspace/vendor_task.h"

namespace {

// A standard scan reports every entry it starts and finishes. Each snapshot that adds entries costs the main
// thread a pass over the whole list (copy, filter, counts, the table's rows), so snapshots are taken at most
// this often; the mailbox meanwhile keeps only the newest, and nothing is lost but intermediate states.
constexpr auto kSnapshotInterval = std::chrono::milliseconds(100);

constexpr std::size_t kGone = SIZE_MAX; // an old row whose entry is not in the new list

// Where each entry of `before` is in `after`, matched by id. A list that names an id twice cannot be matched
// entry by entry: then every old entry counts as gone.
std::vector<std::size_t> newRowsOf(const std::vector<AppResult>& before, const std::vector<AppResult>& after)
{
    std::vector<std::size_t> newRows(before.size(), kGone);
    if (before.size() == after.size() &&
        std::equal(before.begin(), before.end(), after.begin(),
                   [](const AppResult& a, const AppResult& b) { return a.id() == b.id(); })) {
        std::iota(newRows.begin(), newRows.end(), std::size_t{0});
        return newRows;
    }
    std::unordered_map<std::string_view, std::size_t> at;
    at.reserve(after.size());
    for (std::size_t row = 0; row < after.size(); ++row) {
        if (!at.emplace(after[row].id(), row).second) {
            return newRows;
        }
    }
    for (std::size_t row = 0; row < before.size(); ++row) {
        if (const auto found = at.find(before[row].id()); found != at.end()) {
            newRows[row] = found->second;
        }
    }
    return newRows;
}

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

Workspace::Workspace(PlatformServices& platform, PreferencesStore& store, Network network, QObject* parent)
    : QObject(parent), m_platform(platform), m_store(store), m_network(std::move(network)),
      m_sourceOverrides(ManufacturerPreferences::loadSources(store))
{
    // The models are told what they show; they hear of each change before the views do.
    m_resultsModel = new ResultsModel(m_results, this);
    connect(this, &Workspace::resultsReplaced, m_resultsModel,
            [this](const std::vector<std::size_t>& newRows) { m_resultsModel->renumber(newRows, m_selectedRow); });
    connect(this, &Workspace::filteredRowsChanged, m_resultsModel,
            [this](const std::vector<std::size_t>& changedRows) { m_resultsModel->follow(m_filteredRows, changedRows); });
    connect(this, &Workspace::selectionChanged, m_resultsModel,
            [this] { m_resultsModel->showSelection(m_selectedRow); });
    connect(m_resultsModel, &ResultsModel::selectionRequested, this, &Workspace::setSelection);
    m_navigationModel = new NavigationModel(this);
    const auto showPages = [this] { m_navigationModel->show(m_counts, selectedPage(m_filter)); };
    connect(this, &Workspace::countsChanged, m_navigationModel, showPages);
    connect(this, &Workspace::pageChanged, m_navigationModel, showPages);
    connect(m_navigationModel, &NavigationModel::pageRequested, this, &Workspace::selectPage);
    showPages();
    m_vendorReportModel = new VendorReportModel(m_vendorRunResults, this);
    connect(this, &Workspace::vendorRunResultsGrown, m_vendorReportModel, &VendorReportModel::grow);
    connect(this, &Workspace::vendorRunResultsChanged, m_vendorReportModel, &VendorReportModel::reset);
    connect(this, &Workspace::vendorPageCountChanged, m_vendorReportModel,
            [this] { m_vendorReportModel->setPageCount(m_vendorPageCount); });
    m_entryDetails = new EntryDetails(this);
    // The shown entry follows its selection, its record (a finding written or cleared, a new list) and the
    // assignments that pick its page.
    connect(this, &Workspace::selectionChanged, this, &Workspace::showSelectedEntry);
    connect(this, &Workspace::resultsChanged, this, &Workspace::showSelectedEntry);
    connect(this, &Workspace::resultRowsChanged, this, &Workspace::showSelectedEntry);
    connect(this, &Workspace::sourceOverridesChanged, this, &Workspace::showSelectedEntry);
    m_snapshotPace = new QTimer(this);
    m_snapshotPace->setSingleShot(true);
    connect(m_snapshotPace, &QTimer::timeout, this, &Workspace::applySnapshot);
    reviewAllowedActions();
}

// Members are destroyed in reverse order: the vendor task and the scan run stop and join their workers before
// the state they report to goes away.
Workspace::~Workspace()
{
    m_vendorTask.reset();
    m_scanRun.reset();
}

std::vector<AppResult> Workspace::filtered() const
{
    std::vector<AppResult> listed;
    listed.reserve(m_filteredRows.size());
    for (const std::size_t row : m_filteredRows) {
        listed.push_back(m_results[row]);
    }
    return listed;
}

const AppResult* Workspace::selectedEntry() const
{
    return m_selectedRow ? &m_results[*m_selectedRow] : nullptr;
}

// The first entry with the selected id; it runs when the selection or the list changes, not when the selected
// entry is read.
void Workspace::locateSelection()
{
    m_selectedRow.reset();
    if (m_selection.isEmpty()) {
        return;
    }
    m_selectedRow = rowOf(m_selection.toStdString());
}

std::optional<std::size_t> Workspace::rowOf(std::string_view id)
{
    if (!m_rowOfIdCurrent) {
        m_rowOfId.clear();
        m_rowOfId.reserve(m_results.size());
        for (std::size_t row = 0; row < m_results.size(); ++row) {
            m_rowOfId.emplace(m_results[row].id(), row);
        }
        m_rowOfIdCurrent = true;
    }
    const auto found = m_rowOfId.find(id);
    return found != m_rowOfId.end() ? std::optional(found->second) : std::nullopt;
}

void Workspace::showSelectedEntry()
{
    const AppResult* entry = selectedEntry();
    m_entryDetails->show(entry, entry ? resolveSource(*entry, m_sourceOverrides, m_network.hosts) : std::nullopt);
}

void Workspace::reviewAllowedActions()
{
    const bool rules[] = {busy(), canScan(), canCheckVendors(), canExport(), canChangeScope(), canAddFolders(),
                          canEditSources()};
    std::uint8_t allowed = 0;
    for (const bool rule : rules) {
        allowed = std::uint8_t((allowed << 1) | (rule ? 1 : 0));
    }
    if (std::exchange(m_allowedActions, allowed) != allowed) {
        emit allowedActionsChanged();
    }
}

QString Workspace::accessProblemsTitle() const
{
    return QStringLiteral("Zugriffshinweise (") + QString::number(m_warnings.size()) +
           QStringLiteral(") – Suche in einigen Bereichen unvollständig");
}

QString Workspace::extraRootsText() const
{
    return m_extraRoots.isEmpty() ? QString()
                                  : QStringLiteral("+") + QString::number(m_extraRoots.size()) +
                                        QStringLiteral(" Ordner");
}

QString Workspace::scanPath() const
{
    return qText(m_scanProgress.path);
}

QString Workspace::scanStatusText() const
{
    if (m_scanProgress.isPaused) {
        return QStringLiteral("Pausiert · ") + QString::fromStdString(m_scanProgress.appName);
    }
    if (m_pauseRequested) {
        return QStringLiteral("Pause wird vorbereitet …");
    }
    return QStringLiteral("Prüfe: ") + QString::fromStdString(m_scanProgress.appName);
}

QString Workspace::scanCountersText() const
{
    return groupedCount(m_scanProgress.completedApps) + QStringLiteral(" Einträge · ") +
           groupedCount(m_scanProgress.visitedItems) + QStringLiteral(" Orte");
}

QString Workspace::tableTitle() const
{
    return qText(::tableTitle(m_filter));
}

QString Workspace::filteredCountText() const
{
    return groupedCount(std::int64_t(m_filteredRows.size()));
}

QString Workspace::entriesCountText() const
{
    return groupedCount(std::int64_t(m_counts.all));
}

QString Workspace::warningCountText() const
{
    return groupedCount(std::int64_t(m_counts.warnings));
}

QString Workspace::evaluatedCountText() const
{
    return groupedCount(std::int64_t(m_counts.evaluated));
}

void Workspace::setResults(std::vector<AppResult> value)
{
    const std::vector<std::size_t> newRows = newRowsOf(m_results, value);
    replaceResults(std::move(value), newRows);
}

void Workspace::replaceResults(std::vector<AppResult> value, const std::vector<std::size_t>& newRows)
{
    const std::optional<std::size_t> selected =
        m_selectedRow && newRows[*m_selectedRow] != kGone ? std::optional(newRows[*m_selectedRow]) : std::nullopt;
    m_results = std::move(value);
    m_rowOfIdCurrent = false;
    if (selected) {
        m_selectedRow = selected;
    } else {
        locateSelection();
    }
    emit resultsReplaced(newRows);
    m_searchSignatures.update(m_results);
    // The filtered rows follow before anyone hears of the new list, so no reader sees rows of the old one.
    refilter();
    recount();
    emit resultsChanged();
    reviewAllowedActions();
}

void Workspace::setScanning(bool value)
{
    assign(m_scanning, value, &Workspace::scanningChanged);
    reviewAllowedActions();
}

// Every snapshot counts as a change: comparing two would walk both record lists.
void Workspace::setScanProgress(ScanProgress value)
{
    m_scanProgress = std::move(value);
    emit scanProgressChanged();
    emit scanStatusChanged();
}

void Workspace::setPauseRequested(bool value)
{
    if (m_pauseRequested == value) {
        return;
    }
    m_pauseRequested = value;
    emit pauseRequestedChanged();
    emit scanStatusChanged();
}

void Workspace::setWholeMac(bool value)
{
    if (!canChangeScope()) {
        return;
    }
    assign(m_wholeMac, value, &Workspace::wholeMacChanged);
}

void Workspace::setFilter(const ResultFilter& next)
{
    if (next == m_filter) {
        return;
    }
    const ResultFilter before = std::exchange(m_filter, next);
    if (before.search != next.search) {
        emit searchChanged();
    }
    if (before.attentionOnly != next.attentionOnly) {
        emit attentionOnlyChanged();
    }
    if (before.warningsOnly != next.warningsOnly) {
        emit warningsOnlyChanged();
    }
    if (before.entryFilter != next.entryFilter) {
        emit entryFilterChanged();
    }
    if (before.warningsOnly != next.warningsOnly || before.entryFilter != next.entryFilter) {
        emit pageChanged();
    }
    refilter();
}

void Workspace::setSearch(const QString& value)
{
    ResultFilter next = m_filter;
    next.search = value.toStdString();
    setFilter(next);
}

void Workspace::setAttentionOnly(bool value)
{
    ResultFilter next = m_filter;
    next.attentionOnly = value;
    setFilter(next);
}

void Workspace::setWarningsOnly(bool value)
{
    ResultFilter next = m_filter;
    next.warningsOnly = value;
    setFilter(next);
}

void Workspace::setEntryFilter(int value)
{
    ResultFilter next = m_filter;
    next.entryFilter = EntryCategory{value};
    setFilter(next);
}

void Workspace::setSelection(const QString& value)
{
    if (value == m_selection) {
        return;
    }
    refreshSourceOverrides(); // the details of the newly shown entry name its page
    m_selection = value;
    locateSelection();
    emit selectionChanged();
}

void Workspace::setEditingSource(bool value)
{
    if (value && !canEditSources()) {
        return;
    }
    if (value) {
        refreshSourceOverrides(); // the editor offers what is stored now
    }
    assign(m_editingSource, value, &Workspace::editingSourceChanged);
}

void Workspace::refreshSourceOverrides()
{
    SourceOverrides stored = ManufacturerPreferences::loadSources(m_store);
    if (stored != m_sourceOverrides) {
        m_sourceOverrides = std::move(stored);
        emit sourceOverridesChanged();
    }
}

void Workspace::setShowVendorReport(bool value)
{
    assign(m_showVendorReport, value, &Workspace::showVendorReportChanged);
}

void Workspace::setShowScanRequired(bool value)
{
    assign(m_showScanRequired, value, &Workspace::showScanRequiredChanged);
}

void Workspace::setSourceSaveFailed(bool value)
{
    assign(m_sourceSaveFailed, value, &Workspace::sourceSaveFailedChanged);
}

void Workspace::setVendorProgress(const QString& value)
{
    assign(m_vendorProgress, value, &Workspace::vendorProgressChanged);
}

void Workspace::setExportError(const QString& value)
{
    assign(m_exportError, value, &Workspace::exportErrorChanged);
}

void Workspace::refilter(const std::vector<std::size_t>& changedRows)
{
    m_filteredRows = ::filteredRows(m_results, m_filter, &m_searchSignatures);
    emit filteredRowsChanged(changedRows);
}

void Workspace::recount()
{
    const ResultCounts counts = countResults(m_results);
    if (counts == m_counts) {
        return;
    }
    m_counts = counts;
    emit countsChanged();
}

void Workspace::scan()
{
    if (!canScan()) {
        return;
    }
    setScanning(true);
    setResults({});
    assign(m_warnings, QStringList(), &Workspace::warningsChanged);
    setSelection(QString());
    setPauseRequested(false);
    setScanProgress(ScanProgress());
    assign(m_scanNotice, QString(), &Workspace::scanNoticeChanged);
    setVendorProgress(QString());
    assign(m_vendorRunResults, std::vector<AppResult>(), &Workspace::vendorRunResultsChanged);
    assign(m_vendorTotal, 0, &Workspace::vendorTotalChanged);
    assign(m_vendorPageCount, 0, &Workspace::vendorPageCountChanged);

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
        std::move(roots), policy,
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

void Workspace::takeSnapshot(std::uint64_t run)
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

void Workspace::applySnapshot()
{
    if (!m_scanRun) {
        return;
    }
    m_lastSnapshot = std::chrono::steady_clock::now();
    std::optional<ScanProgress> snapshot = m_scanRun->takeSnapshot();
    if (!snapshot) {
        return;
    }
    // A snapshot that adds no entry leaves the list alone, so the table and the counts are not rebuilt.
    const bool grown = snapshot->completedResults.size() != m_results.size();
    // The merge moves the records out of the current list: the new list is in place before anyone hears of
    // the snapshot.
    if (grown) {
        std::vector<std::size_t> newRows;
        std::vector<AppResult> merged = mergedResults(snapshot->completedResults, newRows);
        replaceResults(std::move(merged), newRows);
    }
    setScanProgress(std::move(*snapshot));
}

// The list in name order with the snapshot's new records merged in: only those are copied, the rest moves, so
// a snapshot costs the new records and one pass, not a copy and sort of the whole list. The merge runs from the
// back inside the list's own storage, which grows by doubling: a new block for every snapshot would leave holes
// in the heap that the records' texts then scatter over, and memory the allocator can no longer return.
// `newRows` tells where each record of the current list went.
std::vector<AppResult> Workspace::mergedResults(const ResultList& snapshot, std::vector<std::size_t>& newRows)
{
    if (m_resultKeys.size() != m_results.size()) {
        // A list that did not come from this scan's snapshots: take the snapshot whole.
        newRows.assign(m_results.size(), kGone);
        m_results.clear();
        m_resultKeys.clear();
    } else {
        newRows.resize(m_results.size());
        std::iota(newRows.begin(), newRows.end(), std::size_t{0});
    }
    std::vector<AppResult> added;
    std::vector<std::string> addedKeys;
    snapshot.copyFinished(m_results.size(), added, addedKeys);
    std::vector<std::size_t> order(added.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return addedKeys[a] < addedKeys[b]; });
    std::vector<AppResult> merged = std::move(m_results);
    std::vector<std::string> keys = std::move(m_resultKeys);
    std::size_t old = merged.size();
    merged.resize(old + added.size());
    keys.resize(merged.size());
    std::size_t next = order.size();
    std::size_t out = merged.size();
    while (next > 0) {
        const std::size_t from = order[next - 1];
        // Equal keys keep the order the records were finished in: the older ones first.
        if (old > 0 && addedKeys[from] < keys[old - 1]) {
            --old;
            --out;
            newRows[old] = out;
            merged[out] = std::move(merged[old]);
            keys[out] = std::move(keys[old]);
        } else {
            --next;
            --out;
            merged[out] = std::move(added[from]);
            keys[out] = std::move(addedKeys[from]);
        }
    }
    m_resultKeys = std::move(keys);
    return merged;
}

void Workspace::finishScan(std::uint64_t run)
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
    m_resultKeys.clear();
    setResults(std::move(report.apps));
    assign(m_warnings, std::move(warnings), &Workspace::warningsChanged);
    setScanning(false);
    assign(m_scanned, true, &Workspace::scannedChanged);
    setPauseRequested(false);
    m_scanControl = nullptr;
    m_scanRun.reset();
    // The last snapshot stays shown, but its records are the list's own: kept in the snapshot as well, the
    // scan's whole store would stay alive beside the list for as long as the window is open.
    m_scanProgress.completedResults = ResultList();
    emit scanProgressChanged();
    returnFreedMemory();
    emit scanControlChanged();
    assign(m_scanNotice, notice, &Workspace::scanNoticeChanged);
}

void Workspace::togglePause()
{
    setPauseRequested(!m_pauseRequested);
    if (m_scanControl != nullptr) {
        m_scanControl->setPaused(m_pauseRequested);
    }
}

void Workspace::cancelScan()
{
    if (m_scanControl != nullptr) {
        m_scanControl->cancel();
    }
}

void Workspace::checkManufacturers(const std::optional<std::string>& only)
{
    if (!canCheckVendors()) {
        return;
    }
    std::vector<AppResult> targets = VendorRun::targets(m_results, only);
    if (targets.empty()) {
        setShowScanRequired(true);
        return;
    }
    refreshSourceOverrides(); // the run checks the pages assigned now, also by another window or kelvara-cli
    assign(m_checkingVendors, true, &Workspace::checkingVendorsChanged);
    reviewAllowedActions();
    assign(m_vendorRunResults, std::vector<AppResult>(), &Workspace::vendorRunResultsChanged);
    assign(m_vendorTotal, int(targets.size()), &Workspace::vendorTotalChanged);
    assign(m_vendorPageCount, 0, &Workspace::vendorPageCountChanged);
    assign(m_vendorCancelled, false, &Workspace::vendorCancelledChanged);
    m_vendorTask = std::make_unique<VendorTask>(
        std::move(targets), m_sourceOverrides, m_network.hosts, m_network.transport,
        VendorTask::Sinks{
            .progress = [this](const std::string& text) { m_pendingVendorText = text; },
            .record = [this](const std::string& id, const VendorFinding& finding) { recordFinding(id, finding); },
            .stepped = [this] { followVendorRun(); },
            .finished = [this] { finishVendorRun(); },
        },
        this); // a child, so a task released at the finish goes with the window even if no event loop follows
    m_vendorTask->start();
    emit vendorTaskChanged();
}

void Workspace::recordFinding(const std::string& id, const VendorFinding& finding)
{
    // An entry removed while the run was under way keeps no finding.
    if (const auto row = rowOf(id)) {
        m_results[*row].vendorFinding = finding;
        const std::vector<std::size_t> rows{*row};
        emit resultRowsChanged(rows);
        // A finding can add or take away a warning and the need for attention, so the flags may list the row
        // differently now.
        refilter(rows);
        recount();
    }
}

void Workspace::followVendorRun()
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
    assign(m_vendorPageCount, int(run.pageCount()), &Workspace::vendorPageCountChanged);
    // The final text waits for the finish, which shows it after the cancelled flag and the report.
    if (!run.finished()) {
        setVendorProgress(QString::fromStdString(m_pendingVendorText));
    }
}

void Workspace::finishVendorRun()
{
    assign(m_vendorCancelled, m_vendorTask->run().cancelled(), &Workspace::vendorCancelledChanged);
    setShowVendorReport(true);
    setVendorProgress(QString::fromStdString(m_pendingVendorText));
    assign(m_checkingVendors, false, &Workspace::checkingVendorsChanged);
    reviewAllowedActions();
    // Still on the task's own call stack: it goes once the event loop is back.
    m_vendorTask.release()->deleteLater();
    emit vendorTaskChanged();
}

void Workspace::cancelVendorCheck()
{
    if (m_vendorTask) {
        m_vendorTask->cancel();
    }
}

void Workspace::selectPage(int page)
{
    if (page < 0 || page >= int(kAllResultPages.size())) {
        return;
    }
    ResultFilter chosen = m_filter;
    ::selectPage(chosen, static_cast<ResultPage>(page));
    setFilter(chosen);
}

void Workspace::inspect(const QString& id)
{
    setFilter(ResultFilter{});
    setSelection(id);
}

QString Workspace::sourceEditorText() const
{
    const AppResult* entry = selectedEntry();
    return entry ? QString::fromStdString(::sourceEditorText(*entry, m_sourceOverrides, m_network.hosts)) : QString();
}

void Workspace::saveSourceOverride(const std::optional<QString>& text)
{
    const AppResult* entry = selectedEntry();
    if (entry == nullptr) {
        return;
    }
    const AppResult app = *entry; // the list is edited below
    const SourceOverrideSave save = setSourceOverride(app, text ? std::optional(text->toStdString()) : std::nullopt,
                                                      m_sourceOverrides, m_results, m_store);
    emit sourceOverridesChanged();
    if (!save.clearedRows.empty()) {
        emit resultRowsChanged(save.clearedRows);
        refilter(save.clearedRows);
        recount();
    }
    setEditingSource(false);
    setSourceSaveFailed(!save.stored);
}

void Workspace::addFolders()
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

void Workspace::exportResults()
{
    if (!canExport()) {
        return;
    }
    const std::optional<QString> location = m_platform.saveLocation(QStringLiteral("Kelvara.csv"));
    if (!location) {
        return;
    }
    if (const auto failure = AtomicFile::write(location->toStdString(), CsvExport::text(m_results))) {
        setExportError(QString::fromStdString(*failure));
    }
}

void Workspace::acknowledgeExportError()
{
    setExportError(QString());
}

void Workspace::showAbout()
{
    m_platform.showAbout(AppVersion::aboutOptions());
}
