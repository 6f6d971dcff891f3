// `ResultsModel`: the results table's rows — the workspace's filtered list — with everything a cell shows, so
// the table computes no rule of its own. While a scan fills the list it announces the rows that came and went
// instead of resetting the table per snapshot. It reads the list it is given and is told which rows are listed
// and which entry is selected; a click asks for a selection instead of making one. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QAbstractListModel>

#include "inventory/app_result.h"
#include "inventory/vendor_status.h"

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

    // `results` is the list the rows point into; it must outlive the model.
    ResultsModel(const std::vector<AppResult>& results, QObject* parent);

    // Red for a finding that the entry does not run, orange for what needs a look, secondary otherwise.
    static VendorTone vendorTone(VendorStatus status);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int selectedRow() const;
    // The table's click: asks for the listed row's entry to be selected.
    Q_INVOKABLE void select(int row);

    // The list was replaced: the old list's row r is the new list's row newRows[r], or SIZE_MAX for a gone entry;
    // `selectedEntry` is the selected entry's row in the new list. The views hear of it when the rows follow.
    void renumber(const std::vector<std::size_t>& newRows, std::optional<std::size_t> selectedEntry);
    // The listed rows of the list, in list order; `changedRows` (rows of the list) changed their content in place.
    void follow(const std::vector<std::size_t>& rows, const std::vector<std::size_t>& changedRows);
    // A new selection: its entry's row in the list, none when nothing is selected or no entry has the selected id.
    void showSelection(std::optional<std::size_t> selectedEntry);

signals:
    void selectedRowChanged();
    // A click chose the entry with this id.
    void selectionRequested(const QString& id);

private:
    // Announces the selected row when it differs from the one the views last heard of (always, on a new
    // selection); a new list can take the selected entry away before the rows follow.
    void announceSelectedRow(bool always);
    void removeUnlisted(const std::vector<std::size_t>& rows);
    void insertListed(const std::vector<std::size_t>& rows);
    // The row of the list that the table's row shows, also while runs of rows are announced.
    [[nodiscard]] std::size_t entryRow(int row) const;

    const std::vector<AppResult>& m_results;
    std::optional<std::size_t> m_selectedEntry; // the selected entry's row in m_results
    // Rows of m_results, as announced to the views: ascending, since the filter keeps the list's
    // order, unless a new list put them in another order (then `m_ordered` is false until the next reset).
    std::vector<std::size_t> m_rows;
    bool m_ordered = true;
    bool m_settled = true; // m_rows is ascending and names no gone entry
    // While runs are announced, the views see the first `frontSize` rows of `front`, then m_rows from `rest` on.
    struct Splice {
        const std::size_t* front = nullptr;
        std::size_t frontSize = 0;
        std::size_t rest = 0;
    };
    Splice m_splice;
    int m_announcedSelectedRow = -1;
};
