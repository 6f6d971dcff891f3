// `Workspace`: the state of one main window and its actions — the result list, the selection, the filters and
// counts, the page assignments and their save, the sheets and the export — with its two runs as parts of their
// own: the scans (`ScanSession`) and the vendor check (`VendorCheck`). Views bind to its properties and models
// and call its verbs; they compute no rule themselves. Records stay the inventory's plain values. Main thread
// only: the scan and the downloads run on workers that hand their results back through the event loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QUrl>

#include "inventory/app_result.h"
#include "inventory/result_filter.h"
#include "inventory/search_signatures.h"
#include "manufacturer/manufacturer_preferences.h"
#include "manufacturer/transport_options.h"
#include "manufacturer/vendor_source.h"
#include "workspace/platform_services.h"
#include "workspace/scan_run.h"
#include "workspace/vendor_task.h"

class EntryDetails;
class NavigationModel;
class ResultsModel;
class ScanSession;
class VendorCheck;

class Workspace : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("workspace/entry_details.h")
    Q_MOC_INCLUDE("workspace/navigation_model.h")
    Q_MOC_INCLUDE("workspace/results_model.h")
    Q_MOC_INCLUDE("workspace/scan_session.h")
    Q_MOC_INCLUDE("workspace/vendor_check.h")
    // The window's stored fields in the order the window's description gives them, but for those of the scans
    // and of the vendor check, which their parts hold.
    Q_PROPERTY(std::vector<AppResult> results READ results NOTIFY resultsChanged FINAL)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged FINAL)
    Q_PROPERTY(bool attentionOnly READ attentionOnly WRITE setAttentionOnly NOTIFY attentionOnlyChanged FINAL)
    Q_PROPERTY(bool warningsOnly READ warningsOnly WRITE setWarningsOnly NOTIFY warningsOnlyChanged FINAL)
    // The category as an integer for QML: 0 all, 1 applications, any other value every other kind.
    Q_PROPERTY(int entryFilter READ entryFilter WRITE setEntryFilter NOTIFY entryFilterChanged FINAL)
    // The selected entry's id (its path); empty for none, since no entry has an empty path.
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged FINAL)
    // The message of the last failed export; empty for none (a failure always has a description).
    Q_PROPERTY(QString exportError READ exportError NOTIFY exportErrorChanged FINAL)
    Q_PROPERTY(SourceOverrides sourceOverrides READ sourceOverrides NOTIFY sourceOverridesChanged FINAL)
    Q_PROPERTY(bool editingSource READ editingSource WRITE setEditingSource NOTIFY editingSourceChanged FINAL)
    Q_PROPERTY(
        bool showVendorReport READ showVendorReport WRITE setShowVendorReport NOTIFY showVendorReportChanged FINAL)
    Q_PROPERTY(
        bool showScanRequired READ showScanRequired WRITE setShowScanRequired NOTIFY showScanRequiredChanged FINAL)
    // The last saved or removed page assignment could not be stored; it holds for this window only.
    Q_PROPERTY(
        bool sourceSaveFailed READ sourceSaveFailed WRITE setSourceSaveFailed NOTIFY sourceSaveFailedChanged FINAL)

    // What may happen now. The verbs keep these rules themselves, here and on the two parts: a call the rule
    // refuses returns at once. A scan and a vendor check never overlap, and neither the list nor the scope
    // changes under a running one.
    Q_PROPERTY(bool busy READ busy NOTIFY allowedActionsChanged FINAL)
    Q_PROPERTY(bool canExport READ canExport NOTIFY allowedActionsChanged FINAL)
    Q_PROPERTY(bool canEditSources READ canEditSources NOTIFY allowedActionsChanged FINAL)

    // Derived, for the views: texts as they are shown, counts already grouped by the locale.
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged FINAL)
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
    // The selected entry as the details pane shows it, looked up in the whole list.
    Q_PROPERTY(EntryDetails* entryDetails READ entryDetails CONSTANT FINAL)
    // The two runs, each with its fields, its verbs and what it shows.
    Q_PROPERTY(ScanSession* scanSession READ scanSession CONSTANT FINAL)
    Q_PROPERTY(VendorCheck* vendorCheck READ vendorCheck CONSTANT FINAL)

public:
    // Where the entries and the findings come from: the scanner that walks the scan's roots, and the vendor
    // check's pages — the built-in hosts and the download. The application passes the defaults (the inventory's
    // scanner, the web over `transport`); tests script the scanner or the download, or point the hosts and the
    // transport at a local server.
    struct Sources {
        ScanRun::ScanFunction scanner;
        VendorHosts hosts;
        TransportOptions transport;
        VendorTask::Fetch fetch; // none: the web over `transport`
    };

    // Reads the stored overrides once. `platform` and `store` must outlive the workspace.
    Workspace(PlatformServices& platform, PreferencesStore& store, Sources sources = {}, QObject* parent = nullptr);
    // A scan or download still under way is cancelled and waited for.
    ~Workspace() override;

    [[nodiscard]] const std::vector<AppResult>& results() const { return m_results; }
    [[nodiscard]] QString search() const { return QString::fromStdString(m_filter.search); }
    [[nodiscard]] bool attentionOnly() const { return m_filter.attentionOnly; }
    [[nodiscard]] bool warningsOnly() const { return m_filter.warningsOnly; }
    [[nodiscard]] int entryFilter() const { return static_cast<int>(m_filter.entryFilter); }
    [[nodiscard]] const QString& selection() const { return m_selection; }
    [[nodiscard]] const QString& exportError() const { return m_exportError; }
    [[nodiscard]] const SourceOverrides& sourceOverrides() const { return m_sourceOverrides; }
    [[nodiscard]] bool editingSource() const { return m_editingSource; }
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

    // A scan or a vendor check runs.
    [[nodiscard]] bool busy() const;
    [[nodiscard]] bool canExport() const { return !busy() && hasResults(); }
    [[nodiscard]] bool canEditSources() const { return !busy(); }

    [[nodiscard]] bool hasResults() const { return !m_results.empty(); }
    [[nodiscard]] QString tableTitle() const;
    [[nodiscard]] QString filteredCountText() const;
    [[nodiscard]] QString entriesCountText() const;
    [[nodiscard]] int warningCount() const { return int(m_counts.warnings); }
    [[nodiscard]] QString warningCountText() const;
    [[nodiscard]] bool warningsRaised() const { return m_counts.warnings > 0; }
    [[nodiscard]] QString evaluatedCountText() const;
    [[nodiscard]] ResultsModel* resultsModel() const { return m_resultsModel; }
    [[nodiscard]] NavigationModel* navigationModel() const { return m_navigationModel; }
    [[nodiscard]] EntryDetails* entryDetails() const { return m_entryDetails; }
    [[nodiscard]] ScanSession* scanSession() const { return m_scanSession; }
    [[nodiscard]] VendorCheck* vendorCheck() const { return m_vendorCheck; }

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

    // What the scan session hands over: the list a scan starts or ends with, and the completed records of a
    // snapshot, which replace the list only when their number changed.
    void showScanList(std::vector<AppResult> list);
    void showScanSnapshot(const ResultList& completed);
    // What the vendor check hands over: a finding for the first entry with this id; none when the entry went.
    void recordFinding(const std::string& id, const VendorFinding& finding);
    // Takes over the assignments as stored now: another window or kelvara-cli may have changed them.
    void refreshSourceOverrides();
    // Announces a change of the rules, here and on both parts, after any change of what they read.
    void reviewAllowedActions();

    // The verbs below do nothing while the rule of the same name above says no.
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
    void searchChanged();
    void attentionOnlyChanged();
    void warningsOnlyChanged();
    void entryFilterChanged();
    void selectionChanged();
    void exportErrorChanged();
    void sourceOverridesChanged();
    void editingSourceChanged();
    void showVendorReportChanged();
    void showScanRequiredChanged();
    void sourceSaveFailedChanged();

    // One of the "may happen now" properties changed.
    void allowedActionsChanged();
    // The category or the warning flag changed, and with them the page the filter stands for and the title.
    void pageChanged();
    // `filteredRows` was recomputed; `changedRows` (rows of `results`) had their content changed in place.
    void filteredRowsChanged(const std::vector<std::size_t>& changedRows);
    void countsChanged();

private:
    void setResults(std::vector<AppResult> value);
    // As setResults, with the rows the old entries moved to already known.
    void replaceResults(std::vector<AppResult> value, const std::vector<std::size_t>& newRows);
    void setExportError(const QString& value);

    std::vector<AppResult> mergedResults(const ResultList& snapshot, std::vector<std::size_t>& newRows);
    void refilter(const std::vector<std::size_t>& changedRows = {});
    void showSelectedEntry();
    void locateSelection();
    // The row of the first entry in `results` with this id; none when no entry has it.
    [[nodiscard]] std::optional<std::size_t> rowOf(std::string_view id);
    void recount();

    PlatformServices& m_platform;
    PreferencesStore& m_store;
    VendorHosts m_hosts;

    std::vector<AppResult> m_results;
    std::vector<std::string> m_resultKeys; // while a scan fills the list: the sort key of each record
    // The first row of each id in m_results, viewing the records' own paths. Built on the first lookup after the
    // list was replaced, so the snapshots of a scan that nobody looks up in cost no pass.
    std::unordered_map<std::string_view, std::size_t> m_rowOfId;
    bool m_rowOfIdCurrent = false;
    ResultFilter m_filter;
    QString m_selection;
    std::optional<std::size_t> m_selectedRow; // where m_selection is in m_results, kept with the list
    QString m_exportError;
    SourceOverrides m_sourceOverrides;
    bool m_editingSource = false;
    bool m_showVendorReport = false;
    bool m_showScanRequired = false;
    bool m_sourceSaveFailed = false;

    SearchSignatures m_searchSignatures; // kept across keystrokes, updated with the list
    std::vector<std::size_t> m_filteredRows;
    ResultCounts m_counts;
    std::uint8_t m_allowedActions = 0; // the rules as last announced, one bit each
    ResultsModel* m_resultsModel = nullptr;
    NavigationModel* m_navigationModel = nullptr;
    EntryDetails* m_entryDetails = nullptr;
    VendorCheck* m_vendorCheck = nullptr;
    ScanSession* m_scanSession = nullptr;
};
