#pragma once

#include <cstdint>
#include <functional>

#include "engine/control/run_outcome.h"
#include "platform/message_target.h"

namespace quorvel {

class CFrameComProc;

// How a step of a worker's run ended.
enum class CTickResult { kDone, kFailed, kStopped };

// What every worker does around its commands: report to its panel, end with an outcome,
// and pace its ticks. Once the worker's stop has been requested it posts nothing and
// leaves the outcome alone.
class CWorkerRun {
public:
    CWorkerRun(CMessageTarget& target, CRunOutcome& outcome, unsigned endMessage);

    bool Post(unsigned msg, uintptr_t wParam, intptr_t lParam);
    // A command failed: outcome 1 and the end message (1, 0). Returns the exit code 1.
    int Fail();
    // The run finished by itself: outcome 0 and the end message (0, 0). Returns 0.
    int Complete();
    // Sleeps out a tick that began at t0 (at least 100 ms); false when stopped.
    bool EndTick(int64_t t0, int periodMs);
    bool Sleep(int ms);  // false when stopped
    bool Stopped() const;

    // From here on a failed command is taken for a loose cable: the worker has reached
    // the instrument once (its start commands went through) and keeps trying it for
    // graceMs on channel (0: the first failure ends the run).
    void MarkStarted(CFrameComProc& channel, int graceMs);
    // A command failed. Within the grace period of a started run: about once a second,
    // WM_LINK_STATE with the seconds left, then the handshake and restore() (what the
    // worker had set); kDone once both went through (WM_LINK_STATE kLinkBack). kFailed
    // when the run is not started, has no grace period or the period is over; kStopped.
    CTickResult Recover(const std::function<int()>& restore);

    static constexpr int kStoppedExit = 1;
    static constexpr int kMinTickSleepMs = 100;
    static constexpr int kRetryMs = 1000;

private:
    int End(int outcome);

    CMessageTarget& target_;
    CRunOutcome& outcome_;
    unsigned endMessage_;
    CFrameComProc* channel_ = nullptr;  // set once the run started
    int graceMs_ = 0;
};

// A command failed: for real, or because the stop cut its wait for the lock short.
CTickResult FailureOf(const CWorkerRun& run);
// Ends the run for its last result: completed, failed, or stopped (quietly).
int Finish(CWorkerRun& run, CTickResult result);

// Packs a value pair into one message parameter: set value in bits 31..16, shown value in
// bits 15..0 (each the low 16 bits of the value).
uint32_t PackHalves(int32_t high, int32_t low);

}  // namespace quorvel
