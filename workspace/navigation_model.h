// `NavigationModel`: the sidebar's four pages with their live counts (grouped by the locale), which row stands
// for the current filter and whether the warnings icon is raised. It is told the counts and the page; clicking a
// row is `activate`, which asks for its page. Main thread.
#pragma once

#include <optional>

#include <QAbstractListModel>

#include "inventory/result_filter.h"

class NavigationModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SymbolRole,
        CountRole,     // the number
        CountTextRole, // the number as shown
        SelectedRole,
        WarningRole, // the warnings row
        RaisedRole,  // the warnings row while its count is above 0: its icon turns light red
    };

    explicit NavigationModel(QObject* parent);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Asks for the row's page; the selected row's too, which still empties the search.
    Q_INVOKABLE void activate(int row) { emit pageRequested(row); }

    // What the rows show: the counts and the page the filter stands for, none for a filter of no page.
    void show(const ResultCounts& counts, std::optional<ResultPage> selected);

signals:
    void pageRequested(int page);

private:
    ResultCounts m_counts;
    std::optional<ResultPage> m_selected;
};
