/*
 * Keeps every message posted to it, with a monotonic time stamp, behind one mutex. Test threads
 * can copy the list or block until enough messages of one number have come. Post appends and then
 * wakes the waiters, and WaitFor counts under the same lock, so a message is never missed between
 * its count and its wait.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/message_target.h"

namespace quorvel::test {

struct CPosted {
    unsigned msg;
    uintptr_t wParam;
    intptr_t lParam;
    int64_t atMs;
};

// A panel stand-in that keeps every posted message.
class CRecordingTarget : public CMessageTarget {
public:
    void Post(unsigned msg, uintptr_t wParam, intptr_t lParam) override {
        {
            std::lock_guard lock(mutex_);
            messages_.push_back({msg, wParam, lParam, MonotonicMs()});
        }
        // Notifies after the lock is released, so a woken waiter can take the mutex at once.
        cv_.notify_all();
    }

    std::vector<CPosted> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

    // Counts over a copy from Messages, so the lock is held only while copying.
    int Count(unsigned msg) const {
        int n = 0;
        for (const auto& m : Messages())
            n += m.msg == msg ? 1 : 0;
        return n;
    }

    // Waits until `count` messages of that number have come; false after timeoutMs.
    bool WaitFor(unsigned msg, int count, int timeoutMs) {
        std::unique_lock lock(mutex_);
        // The predicate is checked again on each wake-up. On timeout, wait_for returns its last
        // result.
        return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            int n = 0;
            for (const auto& m : messages_)
                n += m.msg == msg ? 1 : 0;
            return n >= count;
        });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<CPosted> messages_;
};

}  // namespace quorvel::test
