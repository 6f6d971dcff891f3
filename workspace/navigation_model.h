// `NavigationModel`: the sidebar's four pages with their live counts (grouped by the locale), which row stands
// for the current filter and whether the warnings icon is raised. Clicking a row is `activate`. Main thread.
#pragma once

#include <QAbstractListModel>

class Workspace;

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

    explicit NavigationModel(Workspace& workspace);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Selects the row's page; the selected row too, which still empties the search.
    Q_INVOKABLE void activate(int row);

private:
    void refresh();

    Workspace& m_workspace;
};
