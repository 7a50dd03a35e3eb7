/*
 * Follows a running program against its plan. Begin resets every field. OnPosition restarts the
 * phase's clock at each reported phase. OnSample adds the seconds between samples to that clock.
 * The queries combine what the phase has left with the plan's time after the phase, to give the
 * end and the fraction done.
 */
#include "engine/program/program_clock.h"

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

constexpr int64_t kSecondMs = 1000;

}  // namespace

void CProgramClock::Begin(CProgramPlan plan, int64_t nowMs) {
    plan_ = std::move(plan);
    running_ = true;
    hasPosition_ = false;
    at_ = {};
    startMs_ = nowMs;
    lastEventMs_ = nowMs;
    // Before any position, the whole program's duration counts as still to come.
    afterPhaseMs_ = ProgramDurationMs(plan_);
    phaseSeconds_ = 0;
    lastSampleMs_ = -1;
    plateTenths_ = 0;
}

void CProgramClock::OnPosition(const CProgPosition& at, int64_t nowMs) {
    if (!running_) return;
    hasPosition_ = true;
    at_ = at;
    afterPhaseMs_ = MsAfterPhase(plan_, at);
    lastEventMs_ = nowMs;
    // -1 marks that no sample has come in this phase yet, so the next sample measures from the
    // position.
    lastSampleMs_ = -1;
    phaseSeconds_ = 0;
}

void CProgramClock::OnSample(int64_t nowMs) {
    if (!running_ || !hasPosition_) return;
    // The first sample comes as its phase starts; later ones a tick apart, or after a gap
    // whose seconds the worker counts as ticks.
    const int64_t since = nowMs - (lastSampleMs_ < 0 ? lastEventMs_ : lastSampleMs_);
    // Rounds to whole seconds. For example, 1499 ms gives (1499+500)/1000 = 1, and 2600 ms gives
    // 3.
    const int64_t ticks = (since + kSecondMs / 2) / kSecondMs;
    if (PhaseTimeCounts(at_.phase))
        phaseSeconds_ += lastSampleMs_ < 0 ? ticks : std::max<int64_t>(1, ticks);
    lastSampleMs_ = nowMs;
    lastEventMs_ = nowMs;
}

const CStepTiming* CProgramClock::CurrentStep() const {
    // Steps are numbered from 1, so step n is plan_.steps[n-1].
    if (!hasPosition_ || at_.step < 1 || static_cast<size_t>(at_.step) > plan_.steps.size())
        return nullptr;
    return &plan_.steps[static_cast<size_t>(at_.step) - 1];
}

int64_t CProgramClock::CycleCount() const {
    const CStepTiming* step = CurrentStep();
    return step != nullptr ? step->cycles : 0;
}

int32_t CProgramClock::StepTempTenths() const {
    const CStepTiming* step = CurrentStep();
    return step != nullptr ? step->tempTenths : 0;
}

bool CProgramClock::EndIsEarliest() const {
    if (!hasPosition_) return WaitsFrom(plan_);
    const CStepTiming* step = CurrentStep();
    const bool laterCycleWaits = step != nullptr && step->waits && at_.cycle < step->cycles;
    return !PhaseTimeCounts(at_.phase) || laterCycleWaits || WaitsFrom(plan_, at_.step + 1);
}

int64_t CProgramClock::PhaseLeftMsAt(int64_t nowMs) const {
    if (!hasPosition_) return 0;
    // The run phase's time has not begun: all of it is still to come.
    if (!PhaseTimeCounts(at_.phase)) return std::max<int64_t>(0, at_.seconds * kSecondMs);
    // Counts only whole seconds since the last event. For example, 2999 ms counts as 2 seconds.
    const int64_t waited = std::max<int64_t>(0, nowMs - lastEventMs_) / kSecondMs;
    return std::max<int64_t>(0, (at_.seconds - phaseSeconds_ - waited) * kSecondMs);
}

int64_t CProgramClock::EndMs() const {
    const int64_t left = PhaseLeftMs() + afterPhaseMs_;
    // The sum saturates at INT64_MAX instead of overflowing.
    return left > INT64_MAX - lastEventMs_ ? INT64_MAX : lastEventMs_ + left;
}

int CProgramClock::PerMille(int64_t nowMs) const {
    const int64_t whole = EndMs() - startMs_;
    // An end at or before the start counts as fully done.
    if (whole <= 0) return 1000;
    const int64_t done = std::clamp<int64_t>(nowMs - startMs_, 0, whole);
    // For example, with a whole of 60000 ms and 15000 ms elapsed, the result is 15000*1000/60000 =
    // 250.
    return static_cast<int>(done * 1000 / whole);
}

}  // namespace quorvel
