#pragma once

#include <cstdint>

#include "engine/program/program_position.h"
#include "engine/workers/worker_messages.h"
#include "engine/workers/worker_run.h"

namespace quorvel {

// Tells the panel where the program is, then runs the phase's ticks. `tick(&took)` does one
// tick and says how many of the phase's seconds it took: the program's clock runs through a
// gap, whose seconds count as ticks without samples.
template <typename Tick>
CTickResult RunProgramPhase(CWorkerRun& run, const CProgPosition& at, Tick tick) {
    if (!run.Post(WM_PROG_POSITION, PositionWParam(at), PositionLParam(at)))
        return CTickResult::kStopped;
    for (int64_t second = 0; second < at.seconds;) {
        int64_t took = 0;
        if (const CTickResult r = tick(&took); r != CTickResult::kDone) return r;
        second += took;
    }
    return CTickResult::kDone;
}

}  // namespace quorvel
