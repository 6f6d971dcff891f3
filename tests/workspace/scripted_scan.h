// The scanner a test workspace runs: the inventory's own, unless the test has written the next scan itself —
// records no test tree produces (kinds, verdicts, findings), or a run that reports places and waits — which the
// window then takes in exactly as it takes a real scan's.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "inventory/result_list.h"
#include "inventory/scan_report.h"
#include "inventory/scanner.h"
#include "workspace/scan_run.h"

class ScriptedScan {
public:
    // Runs on the scan's worker in place of the next walk.
    using Script = std::function<ScanReport(ScanControl& control, const ProgressObserver& onProgress)>;

    // The next scan runs `script`; the scans after it walk their roots again.
    void next(Script script)
    {
        const std::lock_guard lock(m_mutex);
        m_next = std::move(script);
    }

    // The next scan finds exactly these records.
    void nextFinds(std::vector<AppResult> records)
    {
        next([records = std::move(records)](ScanControl&, const ProgressObserver&) {
            return ScanReport{.apps = records, .warnings = {}, .cancelled = false};
        });
    }

    // The next scan reports `records` finished and then runs on until it is cancelled.
    void nextHolds(std::vector<AppResult> records)
    {
        next([records = std::move(records)](ScanControl& control, const ProgressObserver& onProgress) {
            ResultCollector finished;
            for (const AppResult& record : records) {
                finished.append(record);
            }
            ScanProgress progress;
            progress.completedResults = finished.list();
            onProgress(progress);
            while (!control.isCancelled()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return ScanReport{.apps = finished.sorted(), .warnings = {}, .cancelled = true};
        });
    }

    [[nodiscard]] ScanRun::ScanFunction scanner()
    {
        return [this](const std::vector<std::string>& roots, const ScanPolicy& policy, ScanControl& control,
                      const ProgressObserver& onProgress) {
            Script script;
            {
                const std::lock_guard lock(m_mutex);
                script = std::exchange(m_next, nullptr);
            }
            return script ? script(control, onProgress) : Scanner::scan(roots, policy, control, onProgress);
        };
    }

private:
    std::mutex m_mutex;
    Script m_next;
};
