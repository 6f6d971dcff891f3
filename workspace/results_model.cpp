#include "workspace/results_model.h"

#include <algorithm>
#include <cstdint>

#include "workspace/display_text.h"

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

ResultsModel::ResultsModel(const std::vector<AppResult>& results, QObject* parent)
    : QAbstractListModel(parent), m_results(results)
{
}

int ResultsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) {
        return 0;
    }
    return int(m_splice.frontSize + m_rows.size() - m_splice.rest);
}

std::size_t ResultsModel::entryRow(int row) const
{
    const auto at = std::size_t(row);
    return at < m_splice.frontSize ? m_splice.front[at] : m_rows[m_splice.rest + at - m_splice.frontSize];
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || entryRow(index.row()) == kGone) {
        return {};
    }
    const AppResult& app = m_results[entryRow(index.row())];
    const VendorStatus vendor = vendorStatus(app);
    switch (role) {
    case IdRole: return QString::fromStdString(app.id());
    case Qt::DisplayRole:
    case NameRole: return QString::fromStdString(app.name);
    case KindRole: return qText(rawValue(app.kind));
    case VersionRole: return QString::fromStdString(app.version);
    case StatusRole: return qText(rawValue(app.status));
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
    const std::optional<std::size_t> entry = m_selectedEntry;
    if (!entry) {
        return -1;
    }
    if (m_settled && m_splice.frontSize == 0 && m_splice.rest == 0) {
        const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), *entry);
        return at != m_rows.end() && *at == *entry ? int(at - m_rows.begin()) : -1;
    }
    for (int row = 0; row < rowCount(); ++row) {
        if (entryRow(row) == *entry) {
            return row;
        }
    }
    return -1;
}

void ResultsModel::select(int row)
{
    if (row >= 0 && row < rowCount() && entryRow(row) != kGone) {
        emit selectionRequested(QString::fromStdString(m_results[entryRow(row)].id()));
    }
}

// The announced rows now point into the new list; nothing is announced yet, since views read cells only once
// the filtered rows follow and the rows of gone entries read as empty until then.
void ResultsModel::renumber(const std::vector<std::size_t>& newRows, std::optional<std::size_t> selectedEntry)
{
    m_selectedEntry = selectedEntry;
    std::size_t last = 0;
    bool first = true;
    m_settled = true;
    for (std::size_t& row : m_rows) {
        row = newRows[row];
        if (row == kGone) {
            m_settled = false;
            continue;
        }
        if (!first && row <= last) {
            m_ordered = false;
        }
        last = row;
        first = false;
    }
    m_settled = m_settled && m_ordered;
}

void ResultsModel::announceSelectedRow(bool always)
{
    const int row = selectedRow();
    if (always || row != m_announcedSelectedRow) {
        m_announcedSelectedRow = row;
        emit selectedRowChanged();
    }
}

void ResultsModel::showSelection(std::optional<std::size_t> selectedEntry)
{
    m_selectedEntry = selectedEntry;
    announceSelectedRow(true);
}

void ResultsModel::follow(const std::vector<std::size_t>& rows, const std::vector<std::size_t>& changedRows)
{
    if (!m_ordered) {
        beginResetModel();
        m_rows = rows;
        m_ordered = true;
        endResetModel();
    } else if (m_rows != rows) {
        // Rows that stay keep their order on both sides, so the change is runs removed, then runs inserted.
        removeUnlisted(rows);
        insertListed(rows);
    }
    m_settled = true;
    for (const std::size_t changed : changedRows) {
        const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), changed);
        if (at != m_rows.end() && *at == changed) {
            const QModelIndex cell = index(int(at - m_rows.begin()));
            emit dataChanged(cell, cell);
        }
    }
    announceSelectedRow(false);
}

// Announces the runs of rows that are not in `rows` (both ascending), front to back, and closes the gaps as it
// goes: the rows before `kept` are the ones that stay, the rest still to be looked at start at `rest`. Erasing
// each run from the vector instead would cost a pass over the rows behind it per run.
void ResultsModel::removeUnlisted(const std::vector<std::size_t>& rows)
{
    std::vector<bool> stays(m_rows.size());
    auto next = rows.begin();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i] == kGone) {
            continue;
        }
        while (next != rows.end() && *next < m_rows[i]) {
            ++next;
        }
        stays[i] = next != rows.end() && *next == m_rows[i];
    }
    std::size_t kept = 0;
    m_splice = {m_rows.data(), 0, 0};
    while (m_splice.rest < m_rows.size()) {
        if (stays[m_splice.rest]) {
            m_rows[kept++] = m_rows[m_splice.rest++];
            m_splice.frontSize = kept;
            continue;
        }
        std::size_t end = m_splice.rest;
        while (end < m_rows.size() && !stays[end]) {
            ++end;
        }
        beginRemoveRows({}, int(kept), int(kept + end - m_splice.rest - 1));
        m_splice.rest = end;
        endRemoveRows();
    }
    m_rows.resize(kept);
    m_splice = {};
}

// What is left is a subsequence of `rows`. The new list is announced front to back, the missing runs inserted as
// they come: while it grows, row r is the new list's r-th row or, past the part built, one of the old rows not
// yet reached.
void ResultsModel::insertListed(const std::vector<std::size_t>& rows)
{
    m_splice = {rows.data(), 0, 0};
    for (std::size_t at = 0; at < rows.size();) {
        if (m_splice.rest < m_rows.size() && m_rows[m_splice.rest] == rows[at]) {
            ++m_splice.rest;
            m_splice.frontSize = ++at;
            continue;
        }
        const std::size_t next =
            m_splice.rest < m_rows.size()
                ? std::size_t(std::lower_bound(rows.begin() + std::ptrdiff_t(at), rows.end(), m_rows[m_splice.rest]) -
                              rows.begin())
                : rows.size();
        beginInsertRows({}, int(at), int(next - 1));
        m_splice.frontSize = at = next;
        endInsertRows();
    }
    m_rows = rows;
    m_splice = {};
}
