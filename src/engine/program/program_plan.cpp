/*
 * Builds a timing plan from a magnetic or overhead step list and predicts program durations from
 * it. The two builders turn each step into run and rest seconds, a cycle count and, on magnetic
 * plans, ramp and wait data, next to the worker's fixed pauses. ProgramDurationMs, WaitsFrom and
 * MsAfterPhase then walk that plan; every sum and product goes through Add and Times, so an
 * overflow ends at kNever instead of wrapping.
 */
#include "engine/program/program_plan.h"

#include <cmath>
#include <limits>

#include "device/wire_values.h"
#include "engine/program/step_texts.h"
#include "engine/workers/program_pauses.h"

namespace quorvel {

namespace {

// INT64_MAX, which Add and Times return in place of a wrapped result; adding a further positive
// amount overflows again, so the value stays there.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

int64_t Add(int64_t a, int64_t b) {
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? kNever : sum;
}

int64_t Times(int64_t a, int64_t b) {
    int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kNever : product;
}

// One cycle: run phase, rest phase and the pause after it.
int64_t CycleMs(const CProgramPlan& plan, const CStepTiming& step) {
    // Example: runS 60, restS 30 and afterCycleMs 5000 give 60000 + 30000 + 5000 = 95000 ms a
    // cycle.
    return Add(Add(Times(step.runS, 1000), Times(step.restS, 1000)), plan.afterCycleMs);
}

int64_t StepMs(const CProgramPlan& plan, const CStepTiming& step) {
    // The ramp is counted once a step, and only when the step runs. Example: rampS 120, 2 cycles
    // of 95000 ms give 120000 + 190000 = 310000 ms.
    const int64_t rampMs = step.cycles > 0 ? Times(step.rampS, 1000) : 0;
    return Add(rampMs, Times(step.cycles, CycleMs(plan, step)));
}

// Seconds a held ramp takes from one set temperature to the next; later cycles start at
// their own set temperature and do not ramp.
int64_t RampSeconds(int32_t fromTenths, const MagStepPrm& to) {
    // No ramp when the step does not wait, when the rate is not positive (NaN too, through the
    // negated test) or when the start is unknown (-1 before the first running step).
    if (!to.WaitTemp || !(to.RampRate > 0.0f) || fromTenths < 0) return 0;
    const double tenths = std::abs(static_cast<double>(TenthsOnWire(to.SetTem)) - fromTenths);
    // The gap is in tenths and the rate in degrees a minute, so seconds = tenths * 6 / rate,
    // rounded up. Example: 250 to 800 tenths at 5.0 a minute is 550 * 6 / 5 = 660 s.
    return static_cast<int64_t>(std::ceil(tenths * 6.0 / to.RampRate));
}

// Steps from index `first` to the end, each with the pause that follows it.
int64_t StepsFromMs(const CProgramPlan& plan, size_t first) {
    int64_t total = 0;
    for (size_t i = first; i < plan.steps.size(); ++i) {
        total = Add(total, StepMs(plan, plan.steps[i]));
        // The pause follows every step but the last, zero-cycle steps included.
        if (i + 1 < plan.steps.size()) total = Add(total, plan.betweenStepsMs);
    }
    return total;
}

}  // namespace

CProgramPlan MagProgramPlan(const CNodeList<MagStepPrm>& steps, bool hasStir, bool hasHeat) {
    CProgramPlan plan;
    // The pause after a cycle exists only on a stirring instrument.
    plan.afterCycleMs = hasStir ? kMagCoolDownMs : 0;
    plan.betweenStepsMs = kMagBetweenStepsMs;
    int32_t setTenths = -1;  // unknown before the first step that runs
    for (int32_t i = 0; i < steps.Count(); ++i) {
        const MagStepPrm& s = *steps.At(i);
        // Negative cycle counts, the -1 "not given" among them, become 0, which takes the step out
        // of every sum.
        CStepTiming timing{WholeSeconds(s.RunTime), WholeSeconds(s.RestTime),
                           s.Cycles > 0 ? s.Cycles : 0};
        timing.tempTenths = TenthsOnWire(s.SetTem);
        // Only running steps on a heating instrument join the ramp chain: setTenths moves only
        // here, so a skipped step's temperature is never the next ramp's start. Without a heater,
        // waits and rampS stay false and 0.
        if (timing.cycles > 0 && hasHeat) {
            timing.waits = s.WaitTemp;
            timing.rampS = RampSeconds(setTenths, s);
            setTenths = timing.tempTenths;
        }
        plan.steps.push_back(timing);
    }
    return plan;
}

CProgramPlan OhsProgramPlan(const CNodeList<OhSStepPrm>& steps, bool hasStir, bool setB) {
    CProgramPlan plan;
    plan.afterCycleMs = hasStir ? kOhsMotorStopMs : 0;
    plan.betweenStepsMs = setB ? kOhsBetweenStepsBMs : kOhsBetweenStepsCMs;
    plan.hasCycles = false;
    for (int32_t i = 0; i < steps.Count(); ++i)
        plan.steps.push_back({WholeSeconds(steps.At(i)->RunTime), 0, 1});
    return plan;
}

int64_t ProgramDurationMs(const CProgramPlan& plan) {
    return StepsFromMs(plan, 0);
}

bool WaitsFrom(const CProgramPlan& plan, int32_t step) {
    // `step` is 1-based, and 0 or less scans from the first step; step 3 starts at index 2. Only
    // steps that run count.
    for (size_t i = step > 0 ? static_cast<size_t>(step) - 1 : 0; i < plan.steps.size(); ++i) {
        if (plan.steps[i].waits && plan.steps[i].cycles > 0) return true;
    }
    return false;
}

int64_t MsAfterPhase(const CProgramPlan& plan, const CProgPosition& at) {
    // A step or cycle outside the plan yields 0.
    if (at.step < 1 || static_cast<size_t>(at.step) > plan.steps.size()) return 0;
    const size_t index = static_cast<size_t>(at.step) - 1;
    const CStepTiming& step = plan.steps[index];
    if (at.cycle < 1 || at.cycle > step.cycles) return 0;
    // In a run phase, and in the ramp and wait phases, the cycle's rest is still ahead; in a rest
    // phase it is over.
    int64_t left = at.phase != CProgPhase::kRest ? Times(step.restS, 1000) : 0;
    left = Add(left, plan.afterCycleMs);
    // Example: 3 cycles, at cycle 1 in its run phase, with runS 60, restS 30 and 5000 ms after a
    // cycle: 30000 + 5000 + 2 * 95000 = 225000 ms. The pause between steps and the later steps
    // come on top.
    left = Add(left, Times(step.cycles - at.cycle, CycleMs(plan, step)));
    if (index + 1 < plan.steps.size()) left = Add(left, plan.betweenStepsMs);
    return Add(left, StepsFromMs(plan, index + 1));
}

}  // namespace quorvel
