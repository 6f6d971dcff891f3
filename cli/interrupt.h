// Ctrl-C for a long-running command: the first interrupt calls `onFirst` (from a helper thread, never from a
// signal handler), the second ends the process at once with status 130. Main thread creates it before any
// other thread, so every thread inherits the blocked signal, and keeps it until the command's output is
// complete. Once it is gone, Ctrl-C stays blocked: the command's status is decided and the process ends.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class InterruptWatch {
public:
    explicit InterruptWatch(std::function<void()> onFirst);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete; // owns the watching thread
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Stops watching and says whether an interrupt came before, also one the watching thread had not yet
    // taken up: the command's status is decided on this answer.
    [[nodiscard]] bool finish();

    // Written to stderr when a second interrupt ends the process at once (empty: nothing): a live progress line
    // is ended this way, so that the shell's prompt does not continue on it.
    void setLastWords(std::string text);

private:
    std::function<void()> m_onFirst;
    std::atomic<bool> m_interrupted{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_wakeUpSent{false};
    std::mutex m_lastWordsLock;
    std::string m_lastWords;
    std::thread m_thread;
};
