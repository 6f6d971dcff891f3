// `ScanControl`: pause, resume and cancel, shared by the thread that shows a scan and the thread that runs it.
// Every member may be called from any thread; the flags are only touched under the lock.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

class ScanControl {
public:
    ScanControl() = default;
    ScanControl(const ScanControl&) = delete; // one control is shared by reference between window and scan
    ScanControl& operator=(const ScanControl&) = delete;

    void setPaused(bool paused);
    void cancel(); // final: never cleared
    [[nodiscard]] bool isCancelled() const;

    // The scan's checkpoint: returns true to go on, false once cancelled. While paused (and not cancelled) it
    // runs `onPause` once, with the lock held, then blocks until resumed or cancelled.
    bool checkpoint(const std::function<void()>& onPause);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_paused = false;
    bool m_cancelled = false;
};
