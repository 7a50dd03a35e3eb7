/*
 * Wraps one worker's reports to its panel and its final outcome, sending every post and the final
 * outcome through RunUnlessStopped. Ticks are paced against MonotonicMs by sleeping out the rest
 * of each period. After MarkStarted has stored a channel and a grace period, Recover retries the
 * handshake and the worker's restore callback on a one-second rhythm until one pass succeeds or
 * the period runs out. Finish then turns the last CTickResult into the exit code and, unless
 * stopped, the end message.
 */
#include "engine/workers/worker_run.h"

#include "device/frame_com_proc.h"
#include "engine/workers/worker_messages.h"
#include "platform/clock.h"
#include "platform/stop_context.h"

namespace quorvel {

CWorkerRun::CWorkerRun(CMessageTarget& target, CRunOutcome& outcome, unsigned endMessage)
    : target_(target), outcome_(outcome), endMessage_(endMessage) {
    // Starts at -1, a value End never writes (it writes only 0 or 1), so a run that never reaches
    // End leaves an outcome that reads as neither completed nor failed.
    outcome_ = -1;
}

bool CWorkerRun::Post(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    return RunUnlessStopped([&] { target_.Post(msg, wParam, lParam); });
}

int CWorkerRun::End(int outcome) {
    RunUnlessStopped([&] {
        outcome_ = outcome;
        target_.Post(endMessage_, static_cast<uintptr_t>(outcome), 0);
    });
    // The exit code depends only on the requested outcome, not on whether a stop suppressed the
    // post: 0 gives 0, and 1 gives kStoppedExit, which is also 1.
    return outcome == 0 ? 0 : kStoppedExit;
}

int CWorkerRun::Fail() {
    return End(1);
}

int CWorkerRun::Complete() {
    return End(0);
}

bool CWorkerRun::EndTick(int64_t t0, int periodMs) {
    // Example: t0 5000, period 1000 and now 5700 sleeps 300 ms; at now 6200 the remainder is -200,
    // so it sleeps kMinTickSleepMs (100) instead.
    const int64_t remaining = t0 + periodMs - MonotonicMs();
    return Sleep(remaining > 0 ? static_cast<int>(remaining) : kMinTickSleepMs);
}

bool CWorkerRun::Sleep(int ms) {
    return SleepUnlessStopped(ms);
}

bool CWorkerRun::Stopped() const {
    return StopRequested();
}

void CWorkerRun::MarkStarted(CFrameComProc& channel, int graceMs) {
    channel_ = &channel;
    graceMs_ = graceMs;
}

CTickResult CWorkerRun::Recover(const std::function<int()>& restore) {
    // A stop is checked first, so a stop requested before the failure ends the run quietly instead
    // of as a failure.
    if (Stopped()) return CTickResult::kStopped;
    if (channel_ == nullptr || graceMs_ <= 0) return CTickResult::kFailed;
    const int64_t until = MonotonicMs() + graceMs_;
    // Captured before any retry, because the handshakes below may leave a different failure
    // behind; on timeout it is passed back through NoteFailure.
    const CExchangeRecord firstFailure = channel_->LastFailure();
    for (;;) {
        const int64_t left = until - MonotonicMs();
        if (left <= 0) {
            channel_->NoteFailure(firstFailure);
            return FailureOf(*this);
        }
        const int64_t t0 = MonotonicMs();
        // Whole seconds rounded up: 2500 ms left shows 3, and 1 ms left still shows 1.
        const auto seconds = static_cast<intptr_t>((left + 999) / 1000);
        // endMessage_ tells the panel which worker is reconnecting; EndTick keeps each attempt
        // kRetryMs apart from the last.
        if (!Post(WM_LINK_STATE, endMessage_, seconds) || !EndTick(t0, kRetryMs))
            return CTickResult::kStopped;
        // restore() runs only once the handshake has returned 0.
        if (channel_->Handshake() == 0 && restore() == 0) {
            return Post(WM_LINK_STATE, endMessage_, kLinkBack) ? CTickResult::kDone
                                                               : CTickResult::kStopped;
        }
    }
}

CTickResult FailureOf(const CWorkerRun& run) {
    return run.Stopped() ? CTickResult::kStopped : CTickResult::kFailed;
}

int Finish(CWorkerRun& run, CTickResult result) {
    switch (result) {
        case CTickResult::kDone:
            return run.Complete();
        case CTickResult::kFailed:
            return run.Fail();
        case CTickResult::kStopped:
            break;
    }
    // A stopped run posts nothing and leaves the outcome as it is.
    return CWorkerRun::kStoppedExit;
}

uint32_t PackHalves(int32_t high, int32_t low) {
    // Example: high 3 and low -1 give 0x0003FFFF; bits of high above bit 15 are shifted out of the
    // 32-bit result.
    return (static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu);
}

}  // namespace quorvel
