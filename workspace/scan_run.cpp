/*
 * Runs one scan on its own thread; snapshots leave through the mailbox, the report through a
 * member handed over after the join.
 */
#include "workspace/scan_run.h"

ScanRun::ScanRun(std::vector<std::string> roots, const ScanPolicy& policy, ScanFunction scan,
                 std::function<void()> snapshotWaiting, std::function<void()> finished)
{
    // The policy is captured by reference, so it must outlive the worker.
    m_worker = std::thread([this, roots = std::move(roots), &policy, scan = std::move(scan),
                            snapshotWaiting = std::move(snapshotWaiting), finished = std::move(finished)] {
        m_report = scan(roots, policy, m_control, [&](const ScanProgress& snapshot) {
            if (m_mailbox.put(snapshot)) {
                snapshotWaiting();
            }
        });
        finished();
    });
}

ScanRun::~ScanRun()
{
    // Without the cancel, the join would wait out the whole scan.
    m_control.cancel();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

ScanReport ScanRun::takeReport()
{
    if (m_worker.joinable()) {
        m_worker.join();
    }
    return std::move(m_report);
}
