// `VendorReportModel`: the vendor report's cards — one per entry of the last vendor run, in check order — with
// everything a card shows, and the run's summary counts for the report and the status panel. It reads the run
// results it is given and is told how they changed: while a run grows them it announces the new cards and counts
// only those. Main thread.
#pragma once

#include <cstddef>
#include <vector>

#include <QAbstractListModel>

#include "inventory/app_result.h"
#include "manufacturer/vendor_run_summary.h"

class VendorReportModel : public QAbstractListModel {
    Q_OBJECT
    // The number of entries the run has checked so far.
    Q_PROPERTY(int count READ count NOTIFY countsChanged FINAL)
    Q_PROPERTY(int evaluated READ evaluated NOTIFY countsChanged FINAL)
    Q_PROPERTY(int failed READ failed NOTIFY countsChanged FINAL)
    Q_PROPERTY(int missing READ missing NOTIFY countsChanged FINAL)
    // The counts as the status panel and the report word them, with the number of pages read.
    Q_PROPERTY(QString statusCountsText READ statusCountsText NOTIFY countsChanged FINAL)
    Q_PROPERTY(QString reportCountsText READ reportCountsText NOTIFY countsChanged FINAL)
    // Why no page was read; empty once one was.
    Q_PROPERTY(QString emptyReason READ emptyReason NOTIFY countsChanged FINAL)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,        // name · version
        StatusTextRole,   // the finding's status, "Nicht geprüft" without one
        IncompatibleRole, // the finding says the entry does not run
        LinkRole,         // the finding's source when it is a valid secure address, else empty
        NoteRole,         // empty without a finding and for an entry without a source
    };

    // `runResults` are the run's entries in check order; they must outlive the model.
    VendorReportModel(const std::vector<AppResult>& runResults, QObject* parent);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return int(m_count); }
    [[nodiscard]] int evaluated() const { return int(m_counts.evaluated); }
    [[nodiscard]] int failed() const { return int(m_counts.failed); }
    [[nodiscard]] int missing() const { return int(m_counts.missing); }
    [[nodiscard]] QString statusCountsText() const;
    [[nodiscard]] QString reportCountsText() const;
    [[nodiscard]] QString emptyReason() const;

    // The run results were appended to from index `from` on; the change that follows is that growth.
    void grow(std::size_t from);
    // The run results changed.
    void reset();
    // The number of different pages the run has read.
    void setPageCount(int pageCount);

signals:
    void countsChanged();

private:
    const std::vector<AppResult>& m_runResults;
    int m_pageCount = 0;
    std::size_t m_count = 0; // the cards announced to the views
    VendorRunSummary::Counts m_counts;
    bool m_grown = false; // the change that follows a growth is that growth, already announced
};
