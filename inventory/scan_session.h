// The working state of one scan call, shared by the walk and the bundle inspection: records, notices, the set
// of inspected paths, the progress snapshot with its throttle, and the checkpoint. Scan thread only; created
// at the start of a scan and dropped when it returns.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "inventory/result_list.h"
#include "inventory/scanner.h"

class ScanSession {
public:
    ScanSession(const ScanPolicy& policy, ScanControl& control, const ProgressObserver& observer);

    // True to go on; false once the scan is cancelled. Blocks while paused, publishing the paused snapshot
    // before and the resumed one after.
    bool checkpoint();

    // Hands the observer a snapshot, unless `force` is false and the last one is under 0.15 s old.
    void publish(bool force);

    // The enumeration error handler: one notice per path (at most 250, then only counted). True to go on.
    bool reportUnreadable(const std::string& path, int error);

    // Closes the notice list with the overflow notice when places were only counted.
    void finishNotices();

    // The records in name order for the report; the session's own snapshot lets go of them first.
    std::vector<AppResult> takeSortedResults();

    // Roots that overlap can lead to the same entry twice; only then are inspected paths remembered.
    void rememberInspectedPaths() { m_rememberInspected = true; }
    // False when `path` was inspected before in this scan.
    bool firstInspection(const std::string& path);

    const ScanPolicy& policy;
    ScanControl& control;
    ResultCollector results;
    std::vector<std::string> warnings;
    ScanProgress snapshot;

private:
    const ProgressObserver& m_observer;
    std::unordered_set<std::string> m_reportedPaths;
    std::unordered_set<std::string> m_inspectedPaths;
    bool m_rememberInspected = false;
    std::int64_t m_overflowCount = 0;
    std::chrono::steady_clock::time_point m_lastPublication;
};
