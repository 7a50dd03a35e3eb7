#pragma once

#include <cstdint>

namespace quorvel {

enum class CProgPhase : int { kRun = 0, kRest = 1 };

// Where a running program is: step and cycle counted from 1, the phase and its length in
// whole seconds (the ticks it runs).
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
