// Runs work on a thread with a small stack, the size a worker thread gets on macOS (512 KiB), where the
// window's scan runs; Linux gives threads 8 MiB, which would hide a recursion that only fails there.
#pragma once

#include <cstddef>
#include <functional>

inline constexpr std::size_t kWorkerStackBytes = 512 * 1024;

// Blocks until `work` has run on a new thread with `stackBytes` of stack.
void runOnSmallStack(const std::function<void()>& work, std::size_t stackBytes = kWorkerStackBytes);
