#pragma once

#include <cstdint>

#include "engine/control/task_queue.h"
#include "platform/clock.h"

namespace quorvel::test {

// Plays a controller's owner thread: runs the queue's tasks until done() or timeoutMs.
template <class Done>
bool RunUntil(CTaskQueue& queue, Done done, int timeoutMs = 8000) {
    const int64_t until = MonotonicMs() + timeoutMs;
    while (!done()) {
        if (MonotonicMs() > until) return false;
        queue.RunNext(20);
    }
    return true;
}

}  // namespace quorvel::test
