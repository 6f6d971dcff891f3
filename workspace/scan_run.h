// One inventory scan on a worker thread of its own, seen from the thread that started it: the scan's control,
// the one-slot mailbox its snapshots wait in, and its report once it returns. Created and used on the main
// thread; the two wake-up callbacks run on the worker and must only post to the main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/latest_value.h"
#include "inventory/scan_control.h"
#include "inventory/scan_policy.h"
#include "inventory/scan_progress.h"
#include "inventory/scan_report.h"

class ScanRun {
public:
    // What walks the roots on the worker: the inventory's scanner, or a test's script of one.
    using ScanFunction = std::function<ScanReport(const std::vector<std::string>& roots, const ScanPolicy& policy,
                                                  ScanControl& control, const ProgressObserver& onProgress)>;

    // Starts `scan` at once. `snapshotWaiting` runs when the mailbox goes from empty to full, `finished`
    // once after the scanner has returned.
    ScanRun(std::vector<std::string> roots, const ScanPolicy& policy, ScanFunction scan,
            std::function<void()> snapshotWaiting, std::function<void()> finished);
    // A run still going is cancelled and waited for: the worker never outlives the object it reports to.
    ~ScanRun();
    ScanRun(const ScanRun&) = delete; // owns the worker thread
    ScanRun& operator=(const ScanRun&) = delete;

    [[nodiscard]] ScanControl& control() { return m_control; }
    // The newest snapshot not yet taken, if any.
    std::optional<ScanProgress> takeSnapshot() { return m_mailbox.take(); }
    // After `finished` has been called: waits for the worker to end and hands over the report.
    ScanReport takeReport();

private:
    ScanControl m_control;
    LatestValue<ScanProgress> m_mailbox;
    ScanReport m_report; // written by the worker before `finished`, read after the join
    std::thread m_worker;
};
