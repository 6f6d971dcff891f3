#include "workspace/results_model.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "workspace/display_text.h"
#include "workspace/workspace.h"

namespace {

constexpr std::size_t kGone = SIZE_MAX; // a row whose entry left the list, until its removal is announced

} // namespace

ResultsModel::VendorTone ResultsModel::vendorTone(VendorStatus status)
{
    switch (status) {
    case VendorStatus::incompatible: return VendorTone::Alarm;
    case VendorStatus::review:
    case VendorStatus::unsupported:
    case VendorStatus::failed: return VendorTone::Caution;
    default: return VendorTone::Secondary;
    }
}

ResultsModel::ResultsModel(Workspace& workspace) : QAbstractListModel(&workspace), m_workspace(workspace)
{
    connect(&workspace, &Workspace::filteredChanged, this, &ResultsModel::follow);
    connect(&workspace, &Workspace::selectionChanged, this, &ResultsModel::selectedRowChanged);
}

int ResultsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) {
        return 0;
    }
    return int(m_growing ? m_next.rows.size() + m_rows.size() - m_next.moved : m_rows.size());
}

std::size_t ResultsModel::entryRow(int row) const
{
    const auto at = std::size_t(row);
    if (!m_growing) {
        return m_rows[at];
    }
    return at < m_next.rows.size() ? m_next.rows[at] : m_rows[m_next.moved + at - m_next.rows.size()];
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || entryRow(index.row()) == kGone) {
        return {};
    }
    const AppResult& app = m_workspace.results()[entryRow(index.row())];
    const VendorStatus vendor = vendorStatus(app);
    switch (role) {
    case IdRole: return QString::fromStdString(app.id());
    case Qt::DisplayRole:
    case NameRole: return QString::fromStdString(app.name);
    case KindRole: return qText(rawValue(app.kind));
    case VersionRole: return QString::fromStdString(app.version);
    case StatusRole: return QString::fromStdString(app.status);
    case ArchitecturesRole: return QString::fromStdString(app.architectures);
    case WarnedRole: return app.hasWarning();
    case VendorStatusRole: return qText(rawValue(vendor));
    case VendorToneRole: return QVariant::fromValue(vendorTone(vendor));
    case VendorHelpRole:
        return app.vendorFinding ? QString::fromStdString(app.vendorFinding->note)
                                 : QStringLiteral("Noch keine Online-Prüfung durchgeführt.");
    case SymbolRole:
        return app.hasWarning()                     ? QStringLiteral("exclamationmark.triangle.fill")
               : app.kind == EntryKind::application ? QStringLiteral("app")
                                                    : QStringLiteral("puzzlepiece.extension");
    case SymbolLabelRole: return app.hasWarning() ? QStringLiteral("Warnung") : qText(rawValue(app.kind));
    default: return {};
    }
}

QHash<int, QByteArray> ResultsModel::roleNames() const
{
    return {
        {IdRole, "entryId"},
        {NameRole, "name"},
        {KindRole, "kind"},
        {VersionRole, "version"},
        {StatusRole, "status"},
        {ArchitecturesRole, "architectures"},
        {WarnedRole, "warned"},
        {VendorStatusRole, "vendorStatus"},
        {VendorToneRole, "vendorTone"},
        {VendorHelpRole, "vendorHelp"},
        {SymbolRole, "symbol"},
        {SymbolLabelRole, "symbolLabel"},
    };
}

int ResultsModel::selectedRow() const
{
    const std::string id = m_workspace.selection().toStdString();
    const auto at = std::find(m_ids.begin(), m_ids.end(), id);
    return id.empty() || at == m_ids.end() ? -1 : int(at - m_ids.begin());
}

void ResultsModel::select(int row)
{
    if (row >= 0 && row < int(m_ids.size())) {
        m_workspace.setSelection(QString::fromStdString(m_ids[std::size_t(row)]));
    }
}

void ResultsModel::follow(const std::vector<std::size_t>& changedRows)
{
    const int selectedBefore = selectedRow();
    const auto& results = m_workspace.results();
    std::vector<std::string_view> ids;
    ids.reserve(m_workspace.filteredRows().size());
    for (const std::size_t row : m_workspace.filteredRows()) {
        ids.emplace_back(results[row].id());
    }
    if (!moveTo(ids)) {
        beginResetModel();
        m_ids.assign(ids.begin(), ids.end());
        m_rows = m_workspace.filteredRows();
        endResetModel();
    }
    for (const std::size_t changed : changedRows) {
        const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), changed);
        if (at != m_rows.end() && *at == changed) {
            const QModelIndex cell = index(int(at - m_rows.begin()));
            emit dataChanged(cell, cell);
        }
    }
    if (selectedRow() != selectedBefore) {
        emit selectedRowChanged();
    }
}

// Turns the announced list into `ids` by removing and inserting runs of rows, which is possible when the rows
// that stay keep their order (a growing scan, a filter made looser or tighter). False when they do not, or an
// id is listed twice; the caller then resets.
bool ResultsModel::moveTo(const std::vector<std::string_view>& ids)
{
    if (ids.size() == m_ids.size() && std::equal(ids.begin(), ids.end(), m_ids.begin())) {
        m_rows = m_workspace.filteredRows();
        return true;
    }
    std::unordered_map<std::string_view, std::size_t> position;
    position.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!position.emplace(ids[i], i).second) {
            return false;
        }
    }
    // Where each announced row is in the new list; the rows that stay must keep their order.
    std::vector<std::size_t> target(m_ids.size(), kGone);
    std::size_t last = 0;
    bool first = true;
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        const auto found = position.find(m_ids[i]);
        if (found == position.end()) {
            continue;
        }
        if (!first && found->second <= last) {
            return false;
        }
        target[i] = last = found->second;
        first = false;
    }
    // Rows of the old list point into a list that is gone: renumber those that stay before announcing anything,
    // since views read cells between the announcements.
    const auto& rows = m_workspace.filteredRows();
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        m_rows[i] = target[i] == kGone ? kGone : rows[target[i]];
    }
    // Removals from the back, so the rows in front keep their numbers while runs are announced.
    for (std::size_t end = m_ids.size(); end > 0;) {
        if (m_rows[end - 1] != kGone) {
            --end;
            continue;
        }
        std::size_t begin = end - 1;
        while (begin > 0 && m_rows[begin - 1] == kGone) {
            --begin;
        }
        beginRemoveRows({}, int(begin), int(end - 1));
        for (auto* list : {&m_rows, &target}) {
            list->erase(list->begin() + std::ptrdiff_t(begin), list->begin() + std::ptrdiff_t(end));
        }
        m_ids.erase(m_ids.begin() + std::ptrdiff_t(begin), m_ids.begin() + std::ptrdiff_t(end));
        endRemoveRows();
        end = begin;
    }
    // What is left is a subsequence of the new list. The new list is built front to back, the rows that stay
    // moved over and the missing runs announced as they are added: while it grows, row r is the new list's r-th
    // row or, past its end, one of the old rows not yet moved (see `entryRow`). Inserting into the old list
    // instead would cost a pass over it per run, and a growing scan scatters its new entries over many runs.
    m_next = {};
    m_next.ids.reserve(ids.size());
    m_next.rows.reserve(ids.size());
    m_growing = true;
    for (std::size_t at = 0; at < ids.size();) {
        const std::size_t next = m_next.moved < m_ids.size() ? target[m_next.moved] : ids.size();
        if (next == at) {
            m_next.ids.push_back(std::move(m_ids[m_next.moved]));
            m_next.rows.push_back(m_rows[m_next.moved]);
            ++m_next.moved;
            ++at;
            continue;
        }
        beginInsertRows({}, int(at), int(next - 1));
        m_next.ids.insert(m_next.ids.end(), ids.begin() + std::ptrdiff_t(at), ids.begin() + std::ptrdiff_t(next));
        m_next.rows.insert(m_next.rows.end(), rows.begin() + std::ptrdiff_t(at), rows.begin() + std::ptrdiff_t(next));
        endInsertRows();
        at = next;
    }
    m_growing = false;
    m_ids = std::move(m_next.ids);
    m_rows = std::move(m_next.rows);
    return true;
}
