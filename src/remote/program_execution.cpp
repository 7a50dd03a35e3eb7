/*
 * Keeps the execution state of a step program a client started: progress, remaining time and
 * position, all read from the controller's program clock. Begin starts the execution and publishes
 * once. After that, each position change or sample republishes, but only while the execution runs.
 */
#include "remote/program_execution.h"

#include <algorithm>
#include <ctime>

#include "platform/clock.h"
#include "remote/feature_ids.h"

namespace quorvel::remote {

namespace {

constexpr int kTextProgramStopped = 411;

}  // namespace

CProgramExecution::CProgramExecution(const CInstrumentController& controller)
    : CRunExecution(controller, CRunKind::kProgram,
                    {kStepProgramFeature, "completed", "ProgramStopped", kTextProgramStopped,
                     "ProgramFailed"}) {}

void CProgramExecution::Begin(const std::string& uuid) {
    Start(uuid);
    Progress();
}

void CProgramExecution::Progress() {
    const CProgramClock& clock = controller_.Clock();
    const int64_t now = MonotonicMs();
    // A past end is clamped to 0 ms. Below, seconds round up, so 1 ms left shows as 1 s and 1001
    // ms as 2 s.
    const int64_t leftMs = std::max<int64_t>(0, clock.EndMs() - now);
    Publish([&](CExecutionState& s) {
        s.perMille = clock.PerMille(now);
        s.remainingSeconds = (leftMs + 999) / 1000;
        const CProgPosition& at = clock.Position();
        // Step and cycle are shown from 1, so a position of 0 before the first step reads as step
        // 1, cycle 1.
        s.at.step = std::max(1, at.step);
        s.at.cycle = std::max(1, at.cycle);
        s.at.phase = at.phase == CProgPhase::kRest ? "rest" : "run";
        s.at.phaseLeftSeconds = (std::max<int64_t>(0, clock.PhaseLeftMsAt(now)) + 999) / 1000;
        // The wall-clock end is now plus the rounded remainder, while the remainder itself comes
        // from the monotonic clock.
        s.at.endUnixSeconds = static_cast<int64_t>(std::time(nullptr)) + s.remainingSeconds;
    });
}

void CProgramExecution::OnProgramPosition(const CProgPosition& /*at*/) {
    if (Running()) Progress();
}

void CProgramExecution::OnSample(const CRunSample& /*sample*/) {
    if (Running()) Progress();
}

}  // namespace quorvel::remote
