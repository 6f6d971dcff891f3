// `ResultsModel`: the results table's rows — the workspace's filtered list — with everything a cell shows, so
// the table computes no rule of its own. While a scan fills the list it announces the rows that came and went
// instead of resetting the table per snapshot. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QAbstractListModel>

#include "inventory/vendor_status.h"

class Workspace;

class ResultsModel : public QAbstractListModel {
    Q_OBJECT
    // The listed row of the selected entry; -1 when nothing is selected or the filter hides the selection (which
    // then stays selected in the workspace).
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged FINAL)
public:
    // The colour class of the vendor status cell, independent of the entry's warning.
    // Capitalised: QML reads enumerators only by upper-case names.
    enum class VendorTone : std::uint8_t { Secondary, Caution, Alarm };
    Q_ENUM(VendorTone)

    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        KindRole,
        VersionRole,
        StatusRole,
        ArchitecturesRole,
        WarnedRole,
        VendorStatusRole,
        VendorToneRole,
        VendorHelpRole,
        SymbolRole,      // the row icon's symbol name
        SymbolLabelRole, // what assistive technology says for the row icon
    };

    explicit ResultsModel(Workspace& workspace);

    // Red for a finding that the entry does not run, orange for what needs a look, secondary otherwise.
    static VendorTone vendorTone(VendorStatus status);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int selectedRow() const;
    // The table's click: selects the listed row's entry.
    Q_INVOKABLE void select(int row);

signals:
    void selectedRowChanged();

private:
    void follow(const std::vector<std::size_t>& changedRows);
    bool moveTo(const std::vector<std::string_view>& ids);
    // The row of the workspace's results that the table's row shows, also while new rows are announced.
    [[nodiscard]] std::size_t entryRow(int row) const;

    Workspace& m_workspace;
    std::vector<std::size_t> m_rows; // rows of the workspace's results, as announced to the views
    std::vector<std::string> m_ids;  // their ids, to match them against the next list
    // The list being built while insertions are announced: its rows come first, then m_rows from `moved` on.
    struct Next {
        std::vector<std::string> ids;
        std::vector<std::size_t> rows;
        std::size_t moved = 0;
    };
    Next m_next;
    bool m_growing = false;
};
