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
                return;
            }
            if (m_interrupted.exchange(true)) {
                ::_exit(int(ExitStatus::Interrupted));
            }
            m_onFirst();
        }
    });
}

InterruptWatch::~InterruptWatch()
{
    // Wakes the watching thread at once instead of letting it poll for the end.
    m_done = true;
    pthread_kill(m_thread.native_handle(), SIGINT);
    m_thread.join();
}
