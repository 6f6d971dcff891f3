// `ScanSession`: the scans of one window — the run on its worker thread, its progress, pause and cancel, the
// scope and the added folders, and the outcome a finished run leaves (access notices and the one-line notice).
// The list the scan fills is the workspace's; the session hands it each snapshot and the final report. Its verbs
// keep the window's rules: a call the rule refuses returns at once. Main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include "inventory/scan_control.h"
#include "inventory/scan_progress.h"
#include "workspace/platform_services.h"
#include "workspace/scan_run.h"

class Workspace;

class ScanSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList warnings READ warnings NOTIFY warningsChanged FINAL)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged FINAL)
    Q_PROPERTY(ScanProgress scanProgress READ scanProgress NOTIFY scanProgressChanged FINAL)
    Q_PROPERTY(ScanControl* scanControl READ scanControl NOTIFY scanControlChanged FINAL)
    Q_PROPERTY(bool pauseRequested READ pauseRequested NOTIFY pauseRequestedChanged FINAL)
    Q_PROPERTY(bool scanned READ scanned NOTIFY scannedChanged FINAL)
    Q_PROPERTY(bool wholeMac READ wholeMac WRITE setWholeMac NOTIFY wholeMacChanged FINAL)
    Q_PROPERTY(QString scanNotice READ scanNotice NOTIFY scanNoticeChanged FINAL)
    Q_PROPERTY(QList<QUrl> extraRoots READ extraRoots NOTIFY extraRootsChanged FINAL)

    // What may happen now, as the window's rules say.
    Q_PROPERTY(bool canScan READ canScan NOTIFY allowedActionsChanged FINAL)
    Q_PROPERTY(bool canChangeScope READ canChangeScope NOTIFY allowedActionsChanged FINAL)
    Q_PROPERTY(bool canAddFolders READ canAddFolders NOTIFY allowedActionsChanged FINAL)

    // Derived, for the views: texts as they are shown, counts already grouped by the locale.
    Q_PROPERTY(bool hasWarnings READ hasWarnings NOTIFY warningsChanged FINAL)
    Q_PROPERTY(QString accessProblemsTitle READ accessProblemsTitle NOTIFY warningsChanged FINAL)
    // "+3 Ordner"; empty while no folder was added.
    Q_PROPERTY(QString extraRootsText READ extraRootsText NOTIFY extraRootsChanged FINAL)
    Q_PROPERTY(bool scanPaused READ scanPaused NOTIFY scanProgressChanged FINAL)
    Q_PROPERTY(QString scanPath READ scanPath NOTIFY scanProgressChanged FINAL)
    Q_PROPERTY(QString scanStatusText READ scanStatusText NOTIFY scanStatusChanged FINAL)
    Q_PROPERTY(QString scanCountersText READ scanCountersText NOTIFY scanStatusChanged FINAL)

public:
    // `workspace` owns the session and receives the list; `platform` gives the home folder and the folder
    // chooser; `scanner` walks the roots (the inventory's scanner unless a test scripts one).
    ScanSession(Workspace& workspace, PlatformServices& platform, ScanRun::ScanFunction scanner);
    // A scan still under way is cancelled and waited for.
    ~ScanSession() override;

    [[nodiscard]] const QStringList& warnings() const { return m_warnings; }
    [[nodiscard]] bool scanning() const { return m_scanning; }
    [[nodiscard]] const ScanProgress& scanProgress() const { return m_scanProgress; }
    [[nodiscard]] ScanControl* scanControl() const { return m_scanControl; }
    [[nodiscard]] bool pauseRequested() const { return m_pauseRequested; }
    [[nodiscard]] bool scanned() const { return m_scanned; }
    [[nodiscard]] bool wholeMac() const { return m_wholeMac; }
    [[nodiscard]] const QString& scanNotice() const { return m_scanNotice; }
    [[nodiscard]] const QList<QUrl>& extraRoots() const { return m_extraRoots; }

    [[nodiscard]] bool canScan() const;
    [[nodiscard]] bool canChangeScope() const;
    [[nodiscard]] bool canAddFolders() const;

    [[nodiscard]] bool hasWarnings() const { return !m_warnings.isEmpty(); }
    [[nodiscard]] QString accessProblemsTitle() const;
    [[nodiscard]] QString extraRootsText() const;
    [[nodiscard]] bool scanPaused() const { return m_scanProgress.isPaused; }
    [[nodiscard]] QString scanPath() const;
    [[nodiscard]] QString scanStatusText() const;
    [[nodiscard]] QString scanCountersText() const;

    void setWholeMac(bool value);

    // Starts a scan of the standard or whole-Mac locations and the added folders; returns at once.
    Q_INVOKABLE void scan();
    // Flips `pauseRequested` and hands the new value to the running scan.
    Q_INVOKABLE void togglePause();
    // Asks the running scan to stop at its next checkpoint; it then ends as usual.
    Q_INVOKABLE void cancelScan();
    // Adds the chosen folders not yet in `extraRoots`, in the chooser's order.
    Q_INVOKABLE void addFolders();

signals:
    void warningsChanged();
    void scanningChanged();
    void scanProgressChanged();
    void scanControlChanged();
    void pauseRequestedChanged();
    void scannedChanged();
    void wholeMacChanged();
    void scanNoticeChanged();
    void extraRootsChanged();
    // One of the window's "may happen now" rules changed; the workspace announces it on each of its parts.
    void allowedActionsChanged();
    void scanStatusChanged();

private:
    void setScanning(bool value);
    void setScanProgress(ScanProgress value);
    void setPauseRequested(bool value);
    void takeSnapshot(std::uint64_t run);
    void applySnapshot();
    void finishScan(std::uint64_t run);

    Workspace& m_workspace;
    PlatformServices& m_platform;
    ScanRun::ScanFunction m_scanner;

    QStringList m_warnings;
    bool m_scanning = false;
    ScanProgress m_scanProgress;
    ScanControl* m_scanControl = nullptr; // the running scan's, owned by m_scanRun
    bool m_pauseRequested = false;
    bool m_scanned = false;
    bool m_wholeMac = false;
    QString m_scanNotice;
    QList<QUrl> m_extraRoots;

    std::unique_ptr<ScanRun> m_scanRun;
    std::uint64_t m_scanRunNumber = 0; // tells a late wake-up of an earlier run from the current one
    bool m_scanWholeMac = false;       // the scope the running scan started with, named by its notice
    QTimer* m_snapshotPace = nullptr;  // holds the next snapshot back until the last has been shown a while
    std::chrono::steady_clock::time_point m_lastSnapshot;
};
