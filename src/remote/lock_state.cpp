/*
 * Keeps the lock under one mutex. Every public call takes that mutex and decides through HeldAt,
 * so a lock whose timeout ran out counts as free at once, with no timer needed to clear it.
 */
#include "remote/lock_state.h"

namespace quorvel::remote {

// The caller must hold mutex_. With a 60 s timeout and last use at 1000 ms, the lock still holds
// at 60999 ms and is open at 61000 ms.
bool CLockState::HeldAt(int64_t nowMs) const {
    return locked_ && (timeoutMs_ <= 0 || nowMs - lastUseMs_ < timeoutMs_);
}

int CLockState::Lock(const std::string& identifier, int64_t timeoutSeconds, int64_t nowMs) {
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        // A lock that has not expired is refused even to its own identifier.
        if (HeldAt(nowMs)) return kAlreadyLocked;
        locked_ = true;
        identifier_ = identifier;
        // Beyond a year is no timeout; the product must not overflow.
        constexpr int64_t kYearSeconds = 366LL * 24 * 3600;
        // Below one year in seconds (31,622,400), the timeout is kept in milliseconds; zero,
        // negative and larger values mean no timeout.
        timeoutMs_ =
            timeoutSeconds > 0 && timeoutSeconds < kYearSeconds ? timeoutSeconds * 1000 : 0;
        lastUseMs_ = nowMs;
    }
    TellChanged();
    return kDone;
}

int CLockState::Unlock(const std::string& identifier, int64_t nowMs) {
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        // A lock that timed out answers kNotLocked, even to its former holder.
        if (!HeldAt(nowMs)) return kNotLocked;
        if (identifier != identifier_) return kWrongIdentifier;
        locked_ = false;
        identifier_.clear();
    }
    TellChanged();
    return kDone;
}

CLockState::CView CLockState::View(int64_t nowMs) const {
    const std::lock_guard<std::mutex> guard(mutex_);
    if (!HeldAt(nowMs)) return {};
    // msLeft counts down from the last admitted call. For example, a 60000 ms timeout, last use at
    // 1000 and now at 11000 give 50000.
    return {true, timeoutMs_ > 0 ? timeoutMs_ - (nowMs - lastUseMs_) : -1};
}

void CLockState::SetChangeListener(std::function<void()> changed) {
    const std::lock_guard<std::mutex> guard(mutex_);
    changed_ = std::move(changed);
}

// Outside the lock: the listener may read the state back.
void CLockState::TellChanged() const {
    std::function<void()> changed;
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        changed = changed_;
    }
    if (changed) changed();
}

bool CLockState::IsLocked(int64_t nowMs) const {
    const std::lock_guard<std::mutex> guard(mutex_);
    return HeldAt(nowMs);
}

CLockState::CAdmit CLockState::Admit(const std::string* identifier, int64_t nowMs) {
    const std::lock_guard<std::mutex> guard(mutex_);
    if (!HeldAt(nowMs)) return CAdmit::kFree;
    if (identifier == nullptr) return CAdmit::kMissing;
    if (*identifier != identifier_) return CAdmit::kWrong;
    // Refused calls leave the timeout running; only this path moves lastUseMs_.
    lastUseMs_ = nowMs;
    return CAdmit::kHolder;
}

}  // namespace quorvel::remote
