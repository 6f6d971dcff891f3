// `Workspace`: the state of one main window and its actions — the scan run, the vendor check, the filters and
// counts, the override save and the export. Views bind to its properties and models and call its verbs; they
// compute no rule themselves. Records stay the inventory's plain values. Main thread only: the scan and the
// downloads run on workers that hand their results back through the event loop.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include "inventory/app_result.h"
#include "inventory/result_filter.h"
#include "inventory/scan_control.h"
#include "inventory/scan_progress.h"
#include "inventory/search_signatures.h"
#include "manufacturer/manufacturer_preferences.h"
#include "manufacturer/transport_options.h"
#include "manufacturer/vendor_source.h"
#include "workspace/platform_services.h"

class EntryDetails;
class NavigationModel;
class ResultsModel;
class ScanRun;
class VendorReportModel;
class VendorTask;

class Workspace : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("workspace/entry_details.h")
    Q_MOC_INCLUDE("workspace/navigation_model.h")
    Q_MOC_INCLUDE("workspace/results_model.h")
    Q_MOC_INCLUDE("workspace/vendor_report_model.h")
    Q_MOC_INCLUDE("workspace/vendor_task.h")
    // The window's 27 stored fields, in the order the window's description gives them.
    Q_PROPERTY(std::vector<AppResult> results READ results NOTIFY resultsChanged FINAL)
    Q_PROPERTY(QStringList warnings READ warnings NOTIFY warningsChanged FINAL)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged FINAL)
    Q_PROPERTY(ScanProgress scanProgress READ scanProgress NOTIFY scanProgressChanged FINAL)
    Q_PROPERTY(ScanControl* scanControl READ scanControl NOTIFY scanControlChanged FINAL)
    Q_PROPERTY(bool pauseRequested READ pauseRequested NOTIFY pauseRequestedChanged FINAL)
    Q_PROPERTY(bool scanned READ scanned NOTIFY scannedChanged FINAL)
    Q_PROPERTY(bool wholeMac READ wholeMac WRITE setWholeMac NOTIFY wholeMacChanged FINAL)
    Q_PROPERTY(QString scanNotice READ scanNotice NOTIFY scanNoticeChanged FINAL)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged FINAL)
    Q_PROPERTY(bool attentionOnly READ attentionOnly WRITE setAttentionOnly NOTIFY attentionOnlyChanged FINAL)
    Q_PROPERTY(bool warningsOnly READ warningsOnly WRITE setWarningsOnly NOTIFY warningsOnlyChanged FINAL)
    // The category as an integer for QML: 0 all, 1 applications, any other value every other kind.
    Q_PROPERTY(int entryFilter READ entryFilter WRITE setEntryFilter NOTIFY entryFilterChanged FINAL)
    // The selected entry's id (its path); empty for none, since no entry has an empty path.
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QList<QUrl> extraRoots READ extraRoots NOTIFY extraRootsChanged FINAL)
    // The message of the last failed export; empty for none (a failure always has a description).
    Q_PROPERTY(QString exportError READ exportError NOTIFY exportErrorChanged FINAL)
    Q_PROPERTY(SourceOverrides sourceOverrides READ sourceOverrides NOTIFY sourceOverridesChanged FINAL)
    Q_PROPERTY(bool editingSource READ editingSource WRITE setEditingSource NOTIFY editingSourceChanged FINAL)
    Q_PROPERTY(bool checkingVendors READ checkingVendors NOTIFY checkingVendorsChanged FINAL)
    Q_PROPERTY(QString vendorProgress READ vendorProgress NOTIFY vendorProgressChanged FINAL)
    Q_PROPERTY(VendorTask* vendorTask READ vendorTask NOTIFY vendorTaskChanged FINAL)
    Q_PROPERTY(std::vector<AppResult> vendorRunResults READ vendorRunResults NOTIFY vendorRunResultsChanged FINAL)
    Q_PROPERTY(int vendorTotal READ vendorTotal NOTIFY vendorTotalChanged FINAL)
    Q_PROPERTY(int vendorPageCount READ vendorPageCount NOTIFY vendorPageCountChanged FINAL)
    Q_PROPERTY(bool vendorCancelled READ vendorCancelled NOTIFY vendorCancelledChanged FINAL)
    Q_PROPERTY(
        bool showVendorReport READ showVendorReport WRITE setShowVendorReport NOTIFY showVendorReportChanged FINAL)
    Q_PROPERTY(
        bool showScanRequired READ showScanRequired WRITE setShowScanRequired NOTIFY showScanRequiredChanged FINAL)
    // The last saved or removed page assignment could not be stored; it holds for this window only.
    Q_PROPERTY(
        bool sourceSaveFailed READ sourceSaveFailed WRITE setSourceSaveFailed NOTIFY sourceSaveFailedChanged FINAL)

    // What may happen now. The verbs keep these rules themselves: a call the rule refuses returns at once.
    // A scan and a vendor check never overlap, and neither the list nor the scope changes under a running one.
    Q_PROPERTY(bool busy READ busy NOTIFY allowedActionsChanged FINAL)
    Q_PROPERTY(bool canScan READ canScan NOTIFY allowedActionsChanged FINAL)
    Q_PROPERTY(bool canCheckVendors READ canCheckVendors NOTIFY allowedActionsChanged FINAL)
    Q_PROPERTY(bool canExport READ canExport NOTIFY allowedActionsChanged FINAL)
    Q_PROPERTY(bool canChangeScope READ canChangeScope NOTIFY allowedActionsChanged FINAL)
    Q_PROPERTY(bool canAddFolders READ canAddFolders NOTIFY allowedActionsChanged FINAL)
    Q_PROPERTY(bool canEditSources READ canEditSources NOTIFY allowedActionsChanged FINAL)

    // Derived, for the views: texts as they are shown, counts already grouped by the locale.
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged FINAL)
    Q_PROPERTY(bool hasWarnings READ hasWarnings NOTIFY warningsChanged FINAL)
    Q_PROPERTY(QString accessProblemsTitle READ accessProblemsTitle NOTIFY warningsChanged FINAL)
    // "+3 Ordner"; empty while no folder was added.
    Q_PROPERTY(QString extraRootsText READ extraRootsText NOTIFY extraRootsChanged FINAL)
    Q_PROPERTY(bool scanPaused READ scanPaused NOTIFY scanProgressChanged FINAL)
    Q_PROPERTY(QString scanPath READ scanPath NOTIFY scanProgressChanged FINAL)
    Q_PROPERTY(QString scanStatusText READ scanStatusText NOTIFY scanStatusChanged FINAL)
    Q_PROPERTY(QString scanCountersText READ scanCountersText NOTIFY scanStatusChanged FINAL)
    Q_PROPERTY(QString tableTitle READ tableTitle NOTIFY pageChanged FINAL)
    Q_PROPERTY(QString filteredCountText READ filteredCountText NOTIFY filteredRowsChanged FINAL)
    Q_PROPERTY(QString entriesCountText READ entriesCountText NOTIFY countsChanged FINAL)
    Q_PROPERTY(int warningCount READ warningCount NOTIFY countsChanged FINAL)
    Q_PROPERTY(QString warningCountText READ warningCountText NOTIFY countsChanged FINAL)
    // The summary's warning tile turns red while an entry has a warning.
    Q_PROPERTY(bool warningsRaised READ warningsRaised NOTIFY countsChanged FINAL)
    Q_PROPERTY(QString evaluatedCountText READ evaluatedCountText NOTIFY countsChanged FINAL)
    Q_PROPERTY(ResultsModel* resultsModel READ resultsModel CONSTANT FINAL)
    Q_PROPERTY(NavigationModel* navigationModel READ navigationModel CONSTANT FINAL)
    // The last vendor run's entries as the report lists them, with the run's counts.
    Q_PROPERTY(VendorReportModel* vendorReportModel READ vendorReportModel CONSTANT FINAL)
    // The selected entry as the details pane shows it, looked up in the whole list.
    Q_PROPERTY(EntryDetails* entryDetails READ entryDetails CONSTANT FINAL)

public:
    // Where the vendor check's pages are: the built-in hosts and the transport (tests point both at a local
    // server); the application passes the defaults.
    struct Network {
        VendorHosts hosts;
        TransportOptions transport;
    };

    // Reads the stored overrides once. `platform` and `store` must outlive the workspace.
    Workspace(PlatformServices& platform, PreferencesStore& store, Network network = {}, QObject* parent = nullptr);
    // A scan or download still under way is cancelled and waited for.
    ~Workspace() override;

    [[nodiscard]] const std::vector<AppResult>& results() const { return m_results; }
    [[nodiscard]] const QStringList& warnings() const { return m_warnings; }
    [[nodiscard]] bool scanning() const { return m_scanning; }
    [[nodiscard]] const ScanProgress& scanProgress() const { return m_scanProgress; }
    [[nodiscard]] ScanControl* scanControl() const { return m_scanControl; }
    [[nodiscard]] bool pauseRequested() const { return m_pauseRequested; }
    [[nodiscard]] bool scanned() const { return m_scanned; }
    [[nodiscard]] bool wholeMac() const { return m_wholeMac; }
    [[nodiscard]] const QString& scanNotice() const { return m_scanNotice; }
    [[nodiscard]] QString search() const { return QString::fromStdString(m_filter.search); }
    [[nodiscard]] bool attentionOnly() const { return m_filter.attentionOnly; }
    [[nodiscard]] bool warningsOnly() const { return m_filter.warningsOnly; }
    [[nodiscard]] int entryFilter() const { return static_cast<int>(m_filter.entryFilter); }
    [[nodiscard]] const QString& selection() const { return m_selection; }
    [[nodiscard]] const QList<QUrl>& extraRoots() const { return m_extraRoots; }
    [[nodiscard]] const QString& exportError() const { return m_exportError; }
    [[nodiscard]] const SourceOverrides& sourceOverrides() const { return m_sourceOverrides; }
    [[nodiscard]] bool editingSource() const { return m_editingSource; }
    [[nodiscard]] bool checkingVendors() const { return m_checkingVendors; }
    [[nodiscard]] const QString& vendorProgress() const { return m_vendorProgress; }
    [[nodiscard]] VendorTask* vendorTask() const { return m_vendorTask.get(); }
    [[nodiscard]] const std::vector<AppResult>& vendorRunResults() const { return m_vendorRunResults; }
    [[nodiscard]] int vendorTotal() const { return m_vendorTotal; }
    [[nodiscard]] int vendorPageCount() const { return m_vendorPageCount; }
    [[nodiscard]] bool vendorCancelled() const { return m_vendorCancelled; }
    [[nodiscard]] bool showVendorReport() const { return m_showVendorReport; }
    [[nodiscard]] bool showScanRequired() const { return m_showScanRequired; }
    [[nodiscard]] bool sourceSaveFailed() const { return m_sourceSaveFailed; }

    // The rows of `results` the table lists, in list order.
    [[nodiscard]] const std::vector<std::size_t>& filteredRows() const { return m_filteredRows; }
    [[nodiscard]] std::vector<AppResult> filtered() const;
    [[nodiscard]] const ResultFilter& filter() const { return m_filter; }
    [[nodiscard]] const ResultCounts& counts() const { return m_counts; }
    // The entry the details show: the selected one, looked up in the whole list, not only the listed rows.
    [[nodiscard]] const AppResult* selectedEntry() const;

    [[nodiscard]] bool busy() const { return m_scanning || m_checkingVendors; }
    [[nodiscard]] bool canScan() const { return !busy(); }
    [[nodiscard]] bool canCheckVendors() const { return !busy(); }
    [[nodiscard]] bool canExport() const { return !busy() && hasResults(); }
    [[nodiscard]] bool canChangeScope() const { return !busy(); }
    [[nodiscard]] bool canAddFolders() const { return !busy(); }
    [[nodiscard]] bool canEditSources() const { return !busy(); }

    [[nodiscard]] bool hasResults() const { return !m_results.empty(); }
    [[nodiscard]] bool hasWarnings() const { return !m_warnings.isEmpty(); }
    [[nodiscard]] QString accessProblemsTitle() const;
    [[nodiscard]] QString extraRootsText() const;
    [[nodiscard]] bool scanPaused() const { return m_scanProgress.isPaused; }
    [[nodiscard]] QString scanPath() const;
    [[nodiscard]] QString scanStatusText() const;
    [[nodiscard]] QString scanCountersText() const;
    [[nodiscard]] QString tableTitle() const;
    [[nodiscard]] QString filteredCountText() const;
    [[nodiscard]] QString entriesCountText() const;
    [[nodiscard]] int warningCount() const { return int(m_counts.warnings); }
    [[nodiscard]] QString warningCountText() const;
    [[nodiscard]] bool warningsRaised() const { return m_counts.warnings > 0; }
    [[nodiscard]] QString evaluatedCountText() const;
    [[nodiscard]] ResultsModel* resultsModel() const { return m_resultsModel; }
    [[nodiscard]] NavigationModel* navigationModel() const { return m_navigationModel; }
    [[nodiscard]] VendorReportModel* vendorReportModel() const { return m_vendorReportModel; }
    [[nodiscard]] EntryDetails* entryDetails() const { return m_entryDetails; }

    void setWholeMac(bool value);
    // The whole next filter at once: each field that changed is announced, then the list is filtered once.
    void setFilter(const ResultFilter& next);
    // One field of the filter, as the filter bar edits it.
    void setSearch(const QString& value);
    void setAttentionOnly(bool value);
    void setWarningsOnly(bool value);
    void setEntryFilter(int value);
    void setSelection(const QString& value);
    void setEditingSource(bool value);
    void setShowVendorReport(bool value);
    void setShowScanRequired(bool value);
    void setSourceSaveFailed(bool value);

    // Starts a scan of the standard or whole-Mac locations and the added folders; returns at once.
    // The verbs below do nothing while the rule of the same name above says no.
    Q_INVOKABLE void scan();
    // Flips `pauseRequested` and hands the new value to the running scan.
    Q_INVOKABLE void togglePause();
    // Asks the running scan to stop at its next checkpoint; it then ends as usual.
    Q_INVOKABLE void cancelScan();
    // Checks the vendor pages of every entry, or of the entry whose id is `only`; returns at once.
    void checkManufacturers(const std::optional<std::string>& only = std::nullopt);
    Q_INVOKABLE void checkAllManufacturers() { checkManufacturers(); }
    Q_INVOKABLE void checkManufacturer(const QString& id) { checkManufacturers(id.toStdString()); }
    Q_INVOKABLE void cancelVendorCheck();
    // A navigation page (0 all, 1 applications, 2 extensions, 3 warnings): sets the category and the warning flag
    // and empties the search.
    Q_INVOKABLE void selectPage(int page);
    // The vendor report's jump to an entry: every filter cleared, then the entry selected.
    Q_INVOKABLE void inspect(const QString& id);
    // The source editor's starting text for the selected entry.
    Q_INVOKABLE [[nodiscard]] QString sourceEditorText() const;
    // Saves (or, with no text, removes) the selected entry's own page assignment and closes the editor.
    void saveSourceOverride(const std::optional<QString>& text);
    Q_INVOKABLE void saveSourceOverride(const QString& text) { saveSourceOverride(std::optional(text)); }
    Q_INVOKABLE void removeSourceOverride() { saveSourceOverride(std::nullopt); }
    // Adds the chosen folders not yet in `extraRoots`, in the chooser's order.
    Q_INVOKABLE void addFolders();
    // Writes every entry into the file the save panel names; a failure lands in `exportError`.
    Q_INVOKABLE void exportResults();
    Q_INVOKABLE void acknowledgeExportError();
    // The platform's side of the details, the links and the application menu.
    Q_INVOKABLE void reveal(const QString& path) { m_platform.reveal(path); }
    Q_INVOKABLE void openLink(const QUrl& url) { m_platform.openLink(url); }
    Q_INVOKABLE void showAbout();

signals:
    void resultsChanged();
    // `results` is a new list: the old list's row r is the new list's row newRows[r], or SIZE_MAX for an entry no
    // longer listed. Emitted before the filtered rows follow, so the table renumbers what it shows first.
    void resultsReplaced(const std::vector<std::size_t>& newRows);
    // Only these rows of `results` changed (a finding written or cleared); the list itself is the same.
    void resultRowsChanged(const std::vector<std::size_t>& rows);
    void warningsChanged();
    void scanningChanged();
    void scanProgressChanged();
    void scanControlChanged();
    void pauseRequestedChanged();
    void scannedChanged();
    void wholeMacChanged();
    void scanNoticeChanged();
    void searchChanged();
    void attentionOnlyChanged();
    void warningsOnlyChanged();
    void entryFilterChanged();
    void selectionChanged();
    void extraRootsChanged();
    void exportErrorChanged();
    void sourceOverridesChanged();
    void editingSourceChanged();
    void checkingVendorsChanged();
    void vendorProgressChanged();
    void vendorTaskChanged();
    void vendorRunResultsChanged();
    // Emitted just before vendorRunResultsChanged when entries were only appended, from index `from` on.
    void vendorRunResultsGrown(std::size_t from);
    void vendorTotalChanged();
    void vendorPageCountChanged();
    void vendorCancelledChanged();
    void showVendorReportChanged();
    void showScanRequiredChanged();
    void sourceSaveFailedChanged();

    // One of the "may happen now" properties changed.
    void allowedActionsChanged();
    void scanStatusChanged();
    // The category or the warning flag changed, and with them the page the filter stands for and the title.
    void pageChanged();
    // `filteredRows` was recomputed; `changedRows` (rows of `results`) had their content changed in place.
    void filteredRowsChanged(const std::vector<std::size_t>& changedRows);
    void countsChanged();

private:
    // The one writer of a plain field: compare, assign, announce. Defined here, as the tests' record seam uses it.
    template <class T> void assign(T& field, T value, void (Workspace::*changed)())
    {
        if (field == value) {
            return;
        }
        field = std::move(value);
        emit(this->*changed)();
    }
    void setResults(std::vector<AppResult> value);
    // As setResults, with the rows the old entries moved to already known.
    void replaceResults(std::vector<AppResult> value, const std::vector<std::size_t>& newRows);
    void setScanning(bool value);
    void setScanProgress(ScanProgress value);
    void setPauseRequested(bool value);
    void setVendorProgress(const QString& value);
    void setExportError(const QString& value);

    void takeSnapshot(std::uint64_t run);
    void applySnapshot();
    std::vector<AppResult> mergedResults(const ResultList& snapshot, std::vector<std::size_t>& newRows);
    void finishScan(std::uint64_t run);
    void recordFinding(const std::string& id, const VendorFinding& finding);
    void followVendorRun();
    void finishVendorRun();
    void refilter(const std::vector<std::size_t>& changedRows = {});
    void showSelectedEntry();
    void locateSelection();
    // The row of the first entry in `results` with this id; none when no entry has it.
    [[nodiscard]] std::optional<std::size_t> rowOf(std::string_view id);
    // Takes over the assignments as stored now: another window or kelvara-cli may have changed them.
    void refreshSourceOverrides();
    void recount();
    // Announces a change of the rules, after any change of what they read.
    void reviewAllowedActions();

    PlatformServices& m_platform;
    PreferencesStore& m_store;
    Network m_network;

    std::vector<AppResult> m_results;
    std::vector<std::string> m_resultKeys; // while a scan fills the list: the sort key of each record
    // The first row of each id in m_results, viewing the records' own paths. Built on the first lookup after the
    // list was replaced, so the snapshots of a scan that nobody looks up in cost no pass.
    std::unordered_map<std::string_view, std::size_t> m_rowOfId;
    bool m_rowOfIdCurrent = false;
    QStringList m_warnings;
    bool m_scanning = false;
    ScanProgress m_scanProgress;
    ScanControl* m_scanControl = nullptr; // the running scan's, owned by m_scanRun
    bool m_pauseRequested = false;
    bool m_scanned = false;
    bool m_wholeMac = false;
    QString m_scanNotice;
    ResultFilter m_filter;
    QString m_selection;
    std::optional<std::size_t> m_selectedRow; // where m_selection is in m_results, kept with the list
    QList<QUrl> m_extraRoots;
    QString m_exportError;
    SourceOverrides m_sourceOverrides;
    bool m_editingSource = false;
    bool m_checkingVendors = false;
    QString m_vendorProgress;
    std::unique_ptr<VendorTask> m_vendorTask;
    std::vector<AppResult> m_vendorRunResults;
    int m_vendorTotal = 0;
    int m_vendorPageCount = 0;
    bool m_vendorCancelled = false;
    bool m_showVendorReport = false;
    bool m_showScanRequired = false;
    bool m_sourceSaveFailed = false;

    std::unique_ptr<ScanRun> m_scanRun;
    std::uint64_t m_scanRunNumber = 0; // tells a late wake-up of an earlier run from the current one
    bool m_scanWholeMac = false;       // the scope the running scan started with, named by its notice
    QTimer* m_snapshotPace = nullptr;  // holds the next snapshot back until the last has been shown a while
    std::chrono::steady_clock::time_point m_lastSnapshot;
    std::string m_pendingVendorText;     // the run's newest text, shown once its step is done
    SearchSignatures m_searchSignatures; // kept across keystrokes, updated with the list
    std::vector<std::size_t> m_filteredRows;
    ResultCounts m_counts;
    std::uint8_t m_allowedActions = 0; // the rules as last announced, one bit each
    ResultsModel* m_resultsModel = nullptr;
    NavigationModel* m_navigationModel = nullptr;
    VendorReportModel* m_vendorReportModel = nullptr;
    EntryDetails* m_entryDetails = nullptr;

    // The views' tests show records they built themselves, as a finished scan or vendor run would leave them.
    friend class WorkspaceRecords;
};
