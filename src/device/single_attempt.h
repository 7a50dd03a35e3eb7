#pragma once

#include <atomic>

#include "device/command_rule.h"

namespace quorvel {

// Lets the commands of a channel go out once, without the further attempts of their
// rules and with a shorter time limit for the reply: for the last switch-off of an
// instrument that has already stopped answering, where each further attempt would wait
// out the reply time limit again. An instrument that answers does so in milliseconds.
class CSingleAttempt {
public:
    void Set(bool on) { on_.store(on); }
    bool On() const { return on_.load(); }
    CCommandRule Apply(CCommandRule rule) const {
        if (!On()) return rule;
        rule.furtherAttempts = 0;
        rule.replyLimitMs = kLastChanceLimitMs;
        return rule;
    }

    static constexpr int kLastChanceLimitMs = 6000;

private:
    std::atomic<bool> on_{false};
};

// Single attempts while it lives (when asked for), as before afterwards.
class CSingleAttemptScope {
public:
    CSingleAttemptScope(CSingleAttempt& attempts, bool on)
        : attempts_(attempts), was_(attempts.On()) {
        attempts_.Set(on || was_);
    }
    ~CSingleAttemptScope() { attempts_.Set(was_); }
    CSingleAttemptScope(const CSingleAttemptScope&) = delete;
    CSingleAttemptScope& operator=(const CSingleAttemptScope&) = delete;

private:
    CSingleAttempt& attempts_;
    const bool was_;
};

}  // namespace quorvel
