/*
 * Flags change under the mutex and waiters are notified after its release, so a scan blocked in
 * checkpoint wakes and rechecks both.
 */
#include "inventory/scan_control.h"

void ScanControl::setPaused(bool paused)
{
    {
        const std::lock_guard lock(m_mutex);
        m_paused = paused;
    }
    m_condition.notify_all();
}

void ScanControl::cancel()
{
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_condition.notify_all();
}

bool ScanControl::isCancelled() const
{
    const std::lock_guard lock(m_mutex);
    return m_cancelled;
}

bool ScanControl::checkpoint(const std::function<void()>& onPause)
{
    std::unique_lock lock(m_mutex);
    if (m_paused && !m_cancelled) {
        // The mutex is not recursive, so onPause must not call this object's methods.
        onPause();
        m_condition.wait(lock, [this] { return m_cancelled || !m_paused; });
    }
    return !m_cancelled;
}
