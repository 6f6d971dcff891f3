#include "cli/interrupt.h"

#include <csignal>

#include <pthread.h>
#include <unistd.h>

#include "cli/exit_status.h"

namespace {

sigset_t interruptSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

InterruptWatch::InterruptWatch(std::function<void()> onFirst) : m_onFirst(std::move(onFirst))
{
    const sigset_t set = interruptSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_thread = std::thread([this, set] {
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) {
                continue;
            }
            if (m_done) {
                // Taken up: finish()'s wake-up, or an interrupt that came just before it. Once the wake-up is
                // sent, a SIGINT still pending means the user's interrupt is among the two.
                while (!m_wakeUpSent) {
                    std::this_thread::yield();
                }
                sigset_t pending;
                sigpending(&pending);
                if (sigismember(&pending, SIGINT) == 1) {
                    m_interrupted = true;
                }
                return;
            }
            if (m_interrupted.exchange(true)) {
                const std::lock_guard lock(m_lastWordsLock);
                // Nothing is left to tell if even this fails.
                [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, m_lastWords.data(), m_lastWords.size());
                ::_exit(int(ExitStatus::Interrupted));
            }
            m_onFirst();
        }
    });
}

bool InterruptWatch::finish()
{
    if (m_thread.joinable()) {
        // Wakes the watching thread at once instead of letting it poll for the end.
        m_done = true;
        pthread_kill(m_thread.native_handle(), SIGINT);
        m_wakeUpSent = true;
        m_thread.join();
    }
    return m_interrupted;
}

void InterruptWatch::setLastWords(std::string text)
{
    const std::lock_guard lock(m_lastWordsLock);
    m_lastWords = std::move(text);
}

InterruptWatch::~InterruptWatch()
{
    (void)finish();
}
