#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/control/owner_thread.h"

namespace quorvel {

// An owner thread without a window: tasks wait in a queue until the thread that owns the
// queue runs them.
class CTaskQueue final : public COwnerThread {
public:
    void Post(std::function<void()> task) override;
    // Runs the next task, waiting for one up to timeoutMs. False when none came.
    bool RunNext(int timeoutMs);
    // Runs the tasks that wait now, and those they post, without waiting for more.
    void RunPending();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace quorvel
