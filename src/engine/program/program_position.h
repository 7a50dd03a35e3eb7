#pragma once

#include <cstdint>

namespace quorvel {

// The phases of a cycle. A run phase may begin with its set temperature on the way: kRamp
// while its time already counts (the step does not wait), kRampHeld and then kWait while
// the time waits for the ramp's end and the temperature.
enum class CProgPhase : int { kRun = 0, kRest = 1, kRamp = 2, kRampHeld = 3, kWait = 4 };

// Whether the phase's time counts while it lasts.
constexpr bool PhaseTimeCounts(CProgPhase phase) {
    return phase != CProgPhase::kRampHeld && phase != CProgPhase::kWait;
}

// Where a running program is: step and cycle counted from 1, the phase and its length in
// whole seconds (the ticks it runs; for a phase that does not count, those of the run
// phase still to come).
struct CProgPosition {
    int32_t step = 0;
    int32_t cycle = 0;
    CProgPhase phase = CProgPhase::kRun;
    int32_t seconds = 0;

    bool operator==(const CProgPosition&) const = default;
};

// The parameters of WM_PROG_POSITION: wParam step in bits 63..32, cycle in bits 31..0;
// lParam phase in bits 63..32, the phase's seconds in bits 31..0.
static_assert(sizeof(uintptr_t) >= 8, "the position message packs two 32-bit numbers a parameter");
uintptr_t PositionWParam(const CProgPosition& p);
intptr_t PositionLParam(const CProgPosition& p);
CProgPosition PositionOf(uintptr_t wParam, intptr_t lParam);

}  // namespace quorvel
