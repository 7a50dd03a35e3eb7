/*
 * A mutex-guarded deque hands posted tasks, in order, to the thread that calls RunNext or
 * RunPending.
 */
#include "engine/control/task_queue.h"

#include <chrono>

namespace quorvel {

void CTaskQueue::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    cv_.notify_one();
}

bool CTaskQueue::RunNext(int timeoutMs) {
    std::function<void()> task;
    {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return !tasks_.empty(); })) {
            return false;
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    // The task runs after the lock is released, so it can Post without deadlocking.
    task();
    return true;
}

void CTaskQueue::RunPending() {
    while (RunNext(0)) {
    }
}

}  // namespace quorvel
