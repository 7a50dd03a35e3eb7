#pragma once

#include <cstdint>

namespace quorvel {

// Posted by the workers to the panel recorded in the experiment.
inline constexpr unsigned WM_SPEED_RUN_END = 3030;
inline constexpr unsigned WM_SPEED_DATA = 3031;
inline constexpr unsigned WM_TEMP_RUN_END = 3032;
inline constexpr unsigned WM_TEMP_DATA = 3033;
inline constexpr unsigned WM_TIMER_RUN_END = 3034;
inline constexpr unsigned WM_TIMER_DATA = 3035;
inline constexpr unsigned WM_RECORD_END = 3036;
inline constexpr unsigned WM_RECORD_DATA = 3037;
inline constexpr unsigned WM_PROGRAM_END = 3038;
// The instrument stopped answering and the worker retries (about once a second, for the
// grace period): wParam the worker's end message (which run), lParam the whole seconds of
// the grace period left. lParam kLinkBack once it answers again and got its set values
// back. No data message comes for the gap.
inline constexpr unsigned WM_LINK_STATE = 3039;
inline constexpr intptr_t kLinkBack = -1;
// A program phase starts: which step, cycle and phase, and how long it lasts (see
// program_position.h for the parameters).
inline constexpr unsigned WM_PROG_POSITION = 3040;
// While a magnetic program's step ramps or waits for its temperature, after each sample:
// wParam the plate's temperature in tenths as read (not filtered for display); lParam
// kHoldTimedOut once the longest wait is over (the step's time then starts regardless),
// else 0.
inline constexpr unsigned WM_PROG_HOLD = 3041;
inline constexpr intptr_t kHoldTimedOut = 1;

}  // namespace quorvel
