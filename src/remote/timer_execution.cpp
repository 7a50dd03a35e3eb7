#include "remote/timer_execution.h"

#include <algorithm>

#include "platform/clock.h"
#include "remote/feature_ids.h"

namespace quorvel::remote {

namespace {

constexpr int kTextTimerStopped = 421;

}  // namespace

CTimerExecution::CTimerExecution(const CInstrumentController& controller)
    : CRunExecution(
          controller, CRunKind::kTimer,
          {kCountdownTimerFeature, "ran out", "TimerStopped", kTextTimerStopped, "TimerFailed"}) {}

void CTimerExecution::Begin(const std::string& uuid, int64_t seconds) {
    startMs_ = MonotonicMs();
    seconds_ = seconds;
    stopAsked_ = false;
    Start(uuid);
    Progress();
}

void CTimerExecution::Progress() {
    const int64_t totalMs = seconds_ * 1000;
    const int64_t passedMs = std::clamp<int64_t>(MonotonicMs() - startMs_, 0, totalMs);
    Publish([&](CExecutionState& s) {
        s.perMille = totalMs > 0 ? static_cast<int>(passedMs * 1000 / totalMs) : 1000;
        s.remainingSeconds = (totalMs - passedMs + 999) / 1000;
    });
}

// The instrument's readings (set and remaining minutes) come every two seconds while the
// timer runs. A run that goes on after the countdown is stopped there, as run out.
void CTimerExecution::OnReading(CRunKind kind, int32_t /*first*/, int32_t remaining) {
    if (!Running() || kind != CRunKind::kTimer) return;
    Progress();
    if (remaining > 0 || controller_.Info().timerEndsItsRun || stopAsked_ || !stop_) return;
    stopAsked_ = true;
    RanOut();
    stop_();
}

}  // namespace quorvel::remote
