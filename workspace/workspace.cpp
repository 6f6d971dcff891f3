#include "workspace/workspace.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "core/atomic_file.h"
#include "inventory/csv_export.h"
#include "inventory/scanner.h"
#include "manufacturer/source_override.h"
#include "manufacturer/vendor_client.h"
#include "workspace/app_version.h"
#include "workspace/assign_field.h"
#include "workspace/display_text.h"
#include "workspace/entry_details.h"
#include "workspace/navigation_model.h"
#include "workspace/results_model.h"
#include "workspace/scan_session.h"
#include "workspace/vendor_check.h"

namespace {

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

} // namespace

Workspace::Workspace(PlatformServices& platform, PreferencesStore& store, Sources sources, QObject* parent)
    : QObject(parent), m_platform(platform), m_store(store), m_hosts(sources.hosts),
      m_sourceOverrides(ManufacturerPreferences::loadSources(store))
{
    if (!sources.fetch) {
        sources.fetch = [transport = std::move(sources.transport)](const std::string& url, std::stop_token stop) {
            return VendorClient::fetch(url, std::move(stop), transport);
        };
    }
    if (!sources.scanner) {
        sources.scanner = [](const std::vector<std::string>& roots, const ScanPolicy& policy, ScanControl& control,
                             const ProgressObserver& onProgress) {
            return Scanner::scan(roots, policy, control, onProgress);
        };
    }
    m_vendorCheck = new VendorCheck(*this, std::move(sources.hosts), std::move(sources.fetch));
    m_scanSession = new ScanSession(*this, platform, std::move(sources.scanner));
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
    m_entryDetails = new EntryDetails(this);
    // The shown entry follows its selection, its record (a finding written or cleared, a new list) and the
    // assignments that pick its page.
    connect(this, &Workspace::selectionChanged, this, &Workspace::showSelectedEntry);
    connect(this, &Workspace::resultsChanged, this, &Workspace::showSelectedEntry);
    connect(this, &Workspace::resultRowsChanged, this, &Workspace::showSelectedEntry);
    connect(this, &Workspace::sourceOverridesChanged, this, &Workspace::showSelectedEntry);
    reviewAllowedActions();
}

// The parts stop and join their workers before the state they report to goes away.
Workspace::~Workspace()
{
    delete m_vendorCheck;
    m_vendorCheck = nullptr;
    delete m_scanSession;
    m_scanSession = nullptr;
}

bool Workspace::busy() const
{
    return m_scanSession->scanning() || m_vendorCheck->checkingVendors();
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
    m_entryDetails->show(entry, entry ? resolveSource(*entry, m_sourceOverrides, m_hosts) : std::nullopt);
}

void Workspace::reviewAllowedActions()
{
    const bool rules[] = {busy(),
                          m_scanSession->canScan(),
                          m_vendorCheck->canCheckVendors(),
                          canExport(),
                          m_scanSession->canChangeScope(),
                          m_scanSession->canAddFolders(),
                          canEditSources()};
    std::uint8_t allowed = 0;
    for (const bool rule : rules) {
        allowed = std::uint8_t((allowed << 1) | (rule ? 1 : 0));
    }
    if (std::exchange(m_allowedActions, allowed) != allowed) {
        emit allowedActionsChanged();
        emit m_scanSession->allowedActionsChanged();
        emit m_vendorCheck->allowedActionsChanged();
    }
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
    assignField(*this, m_editingSource, value, &Workspace::editingSourceChanged);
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
    assignField(*this, m_showVendorReport, value, &Workspace::showVendorReportChanged);
}

void Workspace::setShowScanRequired(bool value)
{
    assignField(*this, m_showScanRequired, value, &Workspace::showScanRequiredChanged);
}

void Workspace::setSourceSaveFailed(bool value)
{
    assignField(*this, m_sourceSaveFailed, value, &Workspace::sourceSaveFailedChanged);
}

void Workspace::setExportError(const QString& value)
{
    assignField(*this, m_exportError, value, &Workspace::exportErrorChanged);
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

void Workspace::showScanList(std::vector<AppResult> list)
{
    m_resultKeys.clear();
    setResults(std::move(list));
}

void Workspace::showScanSnapshot(const ResultList& completed)
{
    // A snapshot that adds no entry leaves the list alone, so the table and the counts are not rebuilt.
    if (completed.size() == m_results.size()) {
        return;
    }
    // The merge moves the records out of the current list: the new list is in place before anyone hears of
    // the snapshot.
    std::vector<std::size_t> newRows;
    std::vector<AppResult> merged = mergedResults(completed, newRows);
    replaceResults(std::move(merged), newRows);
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
    return entry ? QString::fromStdString(::sourceEditorText(*entry, m_sourceOverrides, m_hosts)) : QString();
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
