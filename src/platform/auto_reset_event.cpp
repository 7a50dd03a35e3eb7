#include "platform/auto_reset_event.h"

#include <chrono>

#include "platform/stop_context.h"

namespace quorvel {

bool CAutoResetEvent::Wait(int timeoutMs) {
    std::unique_lock lock(mutex_);
    const auto token = CurrentStopToken();
    const auto ready = [this] { return signalled_; };
    bool taken = false;
    if (timeoutMs < 0) {
        taken = cv_.wait(lock, token, ready);
    } else {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        taken = cv_.wait_until(lock, token, until, ready);
    }
    // A stopped worker leaves even a free lock alone: it must not start another exchange.
    if (!taken || token.stop_requested()) return false;
    signalled_ = false;
    return true;
}

void CAutoResetEvent::Set() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    cv_.notify_one();
}

}  // namespace quorvel
