#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

class CProgramClock;
struct CLocalTime;

// The texts in which the panels and the tool tell a program's duration and progress, in
// the active language of the language service.

// "2 h 35 min", "12 min 5 s" or "40 s" (whole seconds rounded; hours with whole minutes).
std::string DurationText(int64_t ms);
// "Predicted duration: 2 h 35 min"; "Predicted duration: at least 2 h 35 min" when a step
// waits for its temperature.
std::string PredictedDurationText(int64_t ms, bool atLeast = false);
// "03:40" on the day of `now`, else "12/14 03:40".
std::string ClockText(const CLocalTime& at, const CLocalTime& now);
// "step 2 of 5 · cycle 1 of 3 · run · 00:12:30 left · ends at 03:40" (overhead programs
// have no cycles or rest phases: "step 2 of 5 · 00:12:30 left · ends at 03:40"); before
// the first phase the predicted duration. A run phase that ramps or waits says so in place
// of "run" ("ramping to 120.0 °C", "waiting for 80.0 °C (now 76.4 °C)"), and an end that
// waiting can only delay is "ends at 03:40 or later". nowEpochS: the wall clock at
// nowMs.
std::string ProgressLineText(const CProgramClock& clock, int64_t nowMs, int64_t nowEpochS);

}  // namespace quorvel
