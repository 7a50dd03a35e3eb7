#pragma once

#include <cstdint>
#include <functional>

#include "engine/workers/worker_run.h"

namespace quorvel {

class CExpRuns;

// One reading of a worker's tick: 0 with the two parameters of its data message, or the
// failing command's code.
using CReading = std::function<int(uintptr_t* wParam, intptr_t* lParam)>;

// What a polling worker does; RunPollingWorker runs every one of them the same way.
struct CPollingPlan {
    CPollingPlan(unsigned end, unsigned data) : endMessage(end), dataMessage(data) {}

    unsigned endMessage;
    unsigned dataMessage;
    // The start commands, sent again after a gap. None: the first reading shows that the
    // instrument is there.
    std::function<int()> start;
    // False when nothing may be sent again after a gap (a countdown goes on by itself).
    bool restartAfterGap = true;
    CReading read;
    // The pause after the tick'th tick (counted from 1), from the tick's start.
    std::function<int(int tick)> periodMs;
    // False: a flat sleep after the post instead.
    bool fromTickStart = true;
    // The run completes after this reading (a countdown that ran out).
    std::function<bool(uintptr_t wParam, intptr_t lParam)> completes;
};

// The frame every polling worker shares: no panel, nothing done (2); the start commands
// (a failure ends the run); then a tick a period: read, post, sleep. A failed reading of a
// started run is waited out through the grace period (start sent again); a stop request
// ends the worker quietly. Exit codes as the worker entry points give them.
int RunPollingWorker(CExpRuns& runs, CFrameComProc& channel, CRunOutcome& outcome,
                     const CPollingPlan& plan);

// One sample of a recording or program: read, post WM_RECORD_DATA, sleep out the second.
CTickResult SampleTick(CWorkerRun& run, const CReading& read);
// A sample tick, and through a gap of the started run the retries until the instrument
// answers and got restore(). *ticks: 1, or the whole seconds that a tick with a gap took.
CTickResult TickThroughGaps(CWorkerRun& run, const CReading& read,
                            const std::function<int()>& restore, int64_t* ticks);

// Notes the local time at which a recording or program worker starts.
void WriteStartStamp(CExpRuns& runs);

// Exit code of a worker that found no panel to report to.
inline constexpr int kNoPanelExit = 2;

}  // namespace quorvel
