// The working state of one scan call, shared by the walk and the bundle inspection: records, notices, the
// progress snapshot with its throttle, and the checkpoint. Callers say what happened; the state decides what
// the snapshot shows and when it is published. Scan thread only; created at the start of a scan and dropped
// when it returns.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "inventory/result_list.h"
#include "inventory/scan_control.h"
#include "inventory/scan_policy.h"
#include "inventory/scan_progress.h"
#include "inventory/scan_report.h"

class ScanWorkingState {
public:
    ScanWorkingState(const ScanPolicy& policy, ScanControl& control, const ProgressObserver& observer);

    [[nodiscard]] const ScanPolicy& policy() const { return m_policy; }

    // True to go on; false once the scan is cancelled. Blocks while paused, publishing the paused snapshot
    // before and the resumed one after.
    bool checkpoint();

    // The walk reached a root (published at once) or an item below one (published when due).
    void startRoot(const std::string& root);
    void visitItem(const std::string& path);
    // The inspection of an entry shows its name; published at once unless the policy throttles progress.
    void showEntry(const std::string& name, const std::string& path);
    // The component search is about to read one more file of the entry.
    void checkFile(const std::string& path);
    // A finished record; the snapshot counts it.
    void addRecord(AppResult record);

    // The enumeration error handler: one notice per path (at most 250, then only counted). True to go on.
    bool reportUnreadable(const std::string& path, int error);
    // A root that exists but cannot be listed; this notice is added whatever the list's length.
    void reportUnreadableRoot(const std::string& root);

    // Roots that overlap can lead to the same entry twice; only then are inspected paths remembered.
    void rememberInspectedPaths() { m_rememberInspected = true; }
    // False when `path` was inspected before in this scan.
    bool firstInspection(const std::string& path);

    // Closes the notices, publishes the final snapshot and hands over the report, records in name order.
    ScanReport finish();

private:
    // Hands the observer a snapshot, unless `force` is false and the last one is under 0.15 s old.
    void publish(bool force);

    const ScanPolicy& m_policy;
    ScanControl& m_control;
    const ProgressObserver& m_observer;
    ResultCollector m_results;
    std::vector<std::string> m_warnings;
    ScanProgress m_snapshot;
    std::unordered_set<std::string> m_reportedPaths;
    std::unordered_set<std::string> m_inspectedPaths;
    bool m_rememberInspected = false;
    std::int64_t m_overflowCount = 0;
    std::chrono::steady_clock::time_point m_lastPublication;
};
