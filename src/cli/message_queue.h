#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/message_target.h"

namespace quorvel::cli {

struct CMessage {
    unsigned msg;
    uintptr_t wParam;
    intptr_t lParam;
};

// The command-line tool's stand-in for a window: workers post into it and the main loop
// takes the messages out in their order.
class CMessageQueue : public CMessageTarget {
public:
    void Post(unsigned msg, uintptr_t wParam, intptr_t lParam) override {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back({msg, wParam, lParam});
        }
        cv_.notify_one();
    }

    // The next message, or nothing after timeoutMs.
    std::optional<CMessage> Take(int timeoutMs) {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return !queue_.empty(); })) {
            return std::nullopt;
        }
        const CMessage message = queue_.front();
        queue_.pop_front();
        return message;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<CMessage> queue_;
};

}  // namespace quorvel::cli
