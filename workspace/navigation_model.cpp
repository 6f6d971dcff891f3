/*
 * Serves each result page as one row, whose position in kAllResultPages picks the page, its count
 * and its symbol. Nothing is stored per row: data() works out every role from the counts and
 * selected page that show() last stored.
 */
#include "workspace/navigation_model.h"

#include "workspace/display_text.h"

namespace {

// Indexed by row, so the order and number of entries must match kAllResultPages.
constexpr const char* kSymbols[] = {"square.grid.2x2", "app", "puzzlepiece.extension", "exclamationmark.triangle"};

} // namespace

NavigationModel::NavigationModel(QObject* parent) : QAbstractListModel(parent) {}

int NavigationModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(kAllResultPages.size());
}

QVariant NavigationModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ResultPage page = kAllResultPages[std::size_t(index.row())];
    const std::size_t count = m_counts.onPage(page);
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return qText(pageTitle(page));
    case SymbolRole: return QString::fromLatin1(kSymbols[index.row()]);
    case CountRole: return qlonglong(count);
    case CountTextRole: return groupedCount(std::int64_t(count));
    // With no page selected, the empty optional equals no page and every row reads false.
    case SelectedRole: return m_selected == page;
    case WarningRole: return page == ResultPage::warnings;
    case RaisedRole: return page == ResultPage::warnings && count > 0;
    default: return {};
    }
}

QHash<int, QByteArray> NavigationModel::roleNames() const
{
    return {
        {TitleRole, "title"},         {SymbolRole, "symbol"},     {CountRole, "count"},
        {CountTextRole, "countText"}, {SelectedRole, "selected"}, {WarningRole, "warning"},
        {RaisedRole, "raised"},
    };
}

void NavigationModel::show(const ResultCounts& counts, std::optional<ResultPage> selected)
{
    m_counts = counts;
    m_selected = selected;
    // Title, symbol and warning depend on the row alone, so the views need not read them again.
    emit dataChanged(index(0), index(rowCount() - 1), {CountRole, CountTextRole, SelectedRole, RaisedRole});
}
