#include "cli/interrupt.h"

#include <csignal>
#include <ctime>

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
        const timespec poll{0, 100'000'000};
        while (!m_done) {
            if (sigtimedwait(&set, nullptr, &poll) != SIGINT) {
                continue;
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
    m_done = true;
    m_thread.join();
    const sigset_t set = interruptSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
