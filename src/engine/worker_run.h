#pragma once

#include <cstdint>

#include "engine/run_outcome.h"
#include "platform/message_target.h"

namespace quorvel {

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

    static constexpr int kStoppedExit = 1;
    static constexpr int kMinTickSleepMs = 100;

private:
    int End(int outcome);

    CMessageTarget& target_;
    CRunOutcome& outcome_;
    unsigned endMessage_;
};

// How a step of a worker's run ended.
enum class CTickResult { kDone, kFailed, kStopped };

// A command failed: for real, or because the stop cut its wait for the lock short.
CTickResult FailureOf(const CWorkerRun& run);
// Ends the run for its last result: completed, failed, or stopped (quietly).
int Finish(CWorkerRun& run, CTickResult result);

// Packs a value pair into one message parameter: set value in bits 31..16, shown value in
// bits 15..0 (each the low 16 bits of the value).
uint32_t PackHalves(int32_t high, int32_t low);

}  // namespace quorvel
