/*
 * Shows a vendor run's entries as list rows and words its totals as German text. Rows are read
 * from the caller's vector, while `m_count` holds how many of them the views have been told about.
 * The caller changes the vector first, then calls `grow` for an append and `reset` after any
 * change. A `grow` that succeeds makes the next `reset` a no-op; otherwise `reset` rebuilds rows
 * and counts.
 */
#include "workspace/vendor_report_model.h"

#include <span>
#include <utility>

#include "manufacturer/vendor_source.h"
#include "workspace/display_text.h"

namespace {

// The two places that sum up a run differ only in how they name the pages read.
QString countsLine(const QString& pagesRead, int pageCount, const VendorRunSummary::Counts& counts)
{
    // With 3 pages and counts of 5, 1 and 2, the status line reads "3 Webseiten abgerufen · 5
    // Einträge mit ausgewerteter Quelle · 1 Abruffehler · 2 ohne Quelle".
    return QString::number(pageCount) + pagesRead + QString::number(counts.evaluated) +
           QStringLiteral(" Einträge mit ausgewerteter Quelle · ") + QString::number(counts.failed) +
           QStringLiteral(" Abruffehler · ") + QString::number(counts.missing) + QStringLiteral(" ohne Quelle");
}

} // namespace

VendorReportModel::VendorReportModel(const std::vector<AppResult>& runResults, QObject* parent)
    : QAbstractListModel(parent), m_runResults(runResults)
{
}

void VendorReportModel::setPageCount(int pageCount)
{
    m_pageCount = pageCount;
    emit countsChanged();
}

QString VendorReportModel::statusCountsText() const
{
    return countsLine(QStringLiteral(" Webseiten abgerufen · "), m_pageCount, m_counts);
}

QString VendorReportModel::reportCountsText() const
{
    return countsLine(QStringLiteral(" unterschiedliche Webseiten erfolgreich abgerufen · "),
                      m_pageCount, m_counts);
}

QString VendorReportModel::emptyReason() const
{
    // One page read is enough for no reason to be given. With none read, a single failure
    // outweighs any number of entries without a source.
    if (m_pageCount > 0) {
        return {};
    }
    return m_counts.failed > 0 ? QStringLiteral("Keine Herstellerseite konnte erfolgreich abgerufen werden. Fehler "
                                                "stehen bei den betroffenen Einträgen.")
                               : QStringLiteral("Es wurde keine Webseite abgerufen, weil für diese Einträge keine "
                                                "Herstellerquelle hinterlegt ist.");
}

int VendorReportModel::rowCount(const QModelIndex& parent) const
{
    // The announced count, not the vector's size: between an append and `grow` the views must not
    // see rows they were not told of.
    return parent.isValid() ? 0 : int(m_count);
}

QVariant VendorReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const AppResult& app = m_runResults[std::size_t(index.row())];
    const VendorFinding* finding = app.vendorFinding ? &*app.vendorFinding : nullptr;
    switch (role) {
    case IdRole: return QString::fromStdString(app.id());
    case Qt::DisplayRole:
    case TitleRole: return QString::fromStdString(app.name + " · " + app.version);
    case StatusTextRole: return qText(rawValue(vendorStatus(app)));
    case IncompatibleRole: return vendorStatus(app) == VendorStatus::incompatible;
    case LinkRole: {
        const auto url = finding ? VendorSource::validURL(finding->source) : std::nullopt;
        return url ? QString::fromStdString(*url) : QString();
    }
    case NoteRole:
        // A finding without a source gives an empty note, even if it carries text.
        return finding && finding->status != VendorStatus::noSource ? QString::fromStdString(finding->note)
                                                                    : QString();
    default: return {};
    }
}

QHash<int, QByteArray> VendorReportModel::roleNames() const
{
    return {
        {IdRole, "entryId"},
        {TitleRole, "title"},
        {StatusTextRole, "statusText"},
        {IncompatibleRole, "incompatible"},
        {LinkRole, "link"},
        {NoteRole, "note"},
    };
}

void VendorReportModel::grow(std::size_t from)
{
    const auto& items = m_runResults;
    if (from != m_count || items.size() <= m_count) {
        return; // not the growth of what was announced: the change that follows resets
    }
    // The last row is inclusive: 3 announced rows and 5 entries insert rows 3 to 4.
    beginInsertRows({}, int(m_count), int(items.size()) - 1);
    m_count = items.size();
    endInsertRows();
    // Only the appended tail is counted, so earlier entries are not counted twice.
    m_counts += VendorRunSummary::count(std::span(items).subspan(from));
    m_grown = true;
    emit countsChanged();
}

void VendorReportModel::reset()
{
    // Clearing the flag limits the skip to one call; a model reset here would cost views their
    // selection and scroll position.
    if (std::exchange(m_grown, false)) {
        return;
    }
    const auto& items = m_runResults;
    beginResetModel();
    m_count = items.size();
    endResetModel();
    m_counts = VendorRunSummary::count(items);
    emit countsChanged();
}
