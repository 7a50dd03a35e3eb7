#pragma once

#include <cstdint>

#include "engine/program/program_plan.h"
#include "engine/program/program_position.h"

namespace quorvel {

// Follows a running program from its position messages and samples, and predicts when its
// phase and the whole program end. The phase's clock counts as the worker counts: one
// second a sample, and the seconds of a gap between samples. A program that runs long (a
// slow instrument, a loose cable) moves its end, since every phase and sample starts the
// prediction again from the time it came. Times are on the monotonic clock.
class CProgramClock {
public:
    void Begin(CProgramPlan plan, int64_t nowMs);
    void End() { running_ = false; }
    bool Running() const { return running_; }

    void OnPosition(const CProgPosition& at, int64_t nowMs);
    void OnSample(int64_t nowMs);
    // The plate's temperature in tenths as the worker last read it while a step ramped or
    // waited.
    void OnPlateTemperature(int32_t tenths) { plateTenths_ = tenths; }
    int32_t PlateTenths() const { return plateTenths_; }
    // The set temperature of the current step, in tenths (0 before the first position).
    int32_t StepTempTenths() const;
    // Whether the end is only the earliest: the current phase waits or a step to come does.
    bool EndIsEarliest() const;

    // Whether a phase has been reported since the start.
    bool HasPosition() const { return hasPosition_; }
    const CProgPosition& Position() const { return at_; }
    const CProgramPlan& Plan() const { return plan_; }
    int StepCount() const { return static_cast<int>(plan_.steps.size()); }
    // Cycles of the current step (0 before the first position).
    int64_t CycleCount() const;
    // What the phase has left, as of the last position or sample.
    int64_t PhaseLeftMs() const { return PhaseLeftMsAt(lastEventMs_); }
    // What the phase has left at nowMs: while no sample comes (a loose cable) the worker's
    // clock runs on, so the whole seconds since the last position or sample count too.
    int64_t PhaseLeftMsAt(int64_t nowMs) const;
    // The predicted end of the whole program.
    int64_t EndMs() const;
    // 0 to 1000: the part of the program done by nowMs.
    int PerMille(int64_t nowMs) const;

private:
    const CStepTiming* CurrentStep() const;  // null before the first position

    CProgramPlan plan_;
    bool running_ = false;
    bool hasPosition_ = false;
    CProgPosition at_;
    int64_t startMs_ = 0;
    int64_t afterPhaseMs_ = 0;  // of the whole program after this phase
    int64_t lastEventMs_ = 0;   // the position or the last sample
    int64_t lastSampleMs_ = -1;
    int64_t phaseSeconds_ = 0;  // of the phase's clock
    int32_t plateTenths_ = 0;
};

}  // namespace quorvel
