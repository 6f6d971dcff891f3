// A one-slot mailbox between two threads that keeps only the newest value: the producer never waits for the
// consumer, and the consumer is woken only when the slot goes from empty to full. Any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

template <class T> class LatestValue {
public:
    // Replaces whatever is waiting. True when the slot was empty, that is when the consumer needs waking.
    bool put(T value)
    {
        bool wasEmpty = false;
        {
            const std::lock_guard lock(m_mutex);
            wasEmpty = !m_value.has_value();
            m_value = std::move(value);
        }
        if (wasEmpty) {
            m_filled.notify_one();
        }
        return wasEmpty;
    }

    std::optional<T> take()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_value, std::nullopt);
    }

    // Waits at most `timeout` for a value, then takes it.
    template <class Rep, class Period> std::optional<T> takeWaiting(std::chrono::duration<Rep, Period> timeout)
    {
        std::unique_lock lock(m_mutex);
        m_filled.wait_for(lock, timeout, [this] { return m_value.has_value(); });
        return std::exchange(m_value, std::nullopt);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_filled;
    std::optional<T> m_value;
};
