/*
 * Starts a POSIX thread with an explicit stack size, which std::thread cannot set, and joins it.
 */
#include "tests/support/small_stack.h"

#include <stdexcept>

#include <pthread.h>

namespace {

// Work must not throw: an exception leaving this function ends the process.
void* runWork(void* work)
{
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

} // namespace

void runOnSmallStack(const std::function<void()>& work, std::size_t stackBytes)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_t thread{};
    // Passing the caller's object by address works because the join below outlasts its use.
    const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                         pthread_create(&thread, &attributes, runWork, const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) {
        throw std::runtime_error("cannot start a thread with a small stack");
    }
    pthread_join(thread, nullptr);
}
