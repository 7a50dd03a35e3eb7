/*
 * Builds the texts, in the active language, for a program's predicted duration and its progress.
 * The helpers round milliseconds to seconds, minutes or hh:mm:ss. ProgressLineText reads a
 * CProgramClock's end, position and plan and chooses between the predicted duration, a line per
 * step and a line per cycle.
 */
#include "engine/program/progress_text.h"

#include <cstdio>

#include "engine/program/program_clock.h"
#include "language/language_info.h"
#include "platform/local_time.h"

namespace quorvel {

namespace {

constexpr int kTextPredicted = 280;     // %s: the duration
constexpr int kTextHoursMinutes = 281;  // %d h %d min
constexpr int kTextMinutesSeconds = 282;
constexpr int kTextSeconds = 283;
constexpr int kTextLineCycles = 284;  // step %d of %d, cycle %d of %d, %s phase, %s left, %s end
constexpr int kTextRun = 285;
constexpr int kTextRest = 286;
constexpr int kTextLineSteps = 287;  // step %d of %d, %s left, %s end
constexpr int kTextWaiting = 704;    // %.1f the step's temperature, %.1f the plate's
constexpr int kTextRamping = 705;    // %.1f the step's temperature
constexpr int kTextAtLeast = 706;    // %s a duration
constexpr int kTextEarliest = 707;   // %s a clock time

std::string Text(int id, const std::vector<CTextArg>& args) {
    return FormatText(CLanguageInfo::GetInstance()->GetText(id), args);
}

// Keeps large values inside a %d argument: 3000000000 becomes INT32_MAX.
int Int(int64_t value) {
    return value > INT32_MAX ? INT32_MAX : static_cast<int>(value);
}

std::string Hms(int64_t ms) {
    // Rounds up, so 1 ms left shows 00:00:01; hours do not wrap, so 100 h shows as 100:00:00.
    const int64_t s = (ms + 999) / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return text;
}

double Degrees(int32_t tenths) {
    return tenths / 10.0;
}

// "run", "rest", or what a run phase's temperature does before its time counts.
std::string PhaseText(const CProgramClock& clock) {
    // The step's temperature, used by the ramp and wait texts.
    const double target = Degrees(clock.StepTempTenths());
    switch (clock.Position().phase) {
        case CProgPhase::kRest:
            return CLanguageInfo::GetInstance()->GetText(kTextRest);
        case CProgPhase::kRamp:
        case CProgPhase::kRampHeld:
            // A ramp whose time counts and a held ramp share one text.
            return Text(kTextRamping, {target});
        case CProgPhase::kWait:
            return Text(kTextWaiting, {target, Degrees(clock.PlateTenths())});
        case CProgPhase::kRun:
            break;
    }
    // kRun, and any value the switch does not name, read as run.
    return CLanguageInfo::GetInstance()->GetText(kTextRun);
}

}  // namespace

std::string DurationText(int64_t ms) {
    // Rounds to the nearest second: 59499 ms is 59 s, while 59500 ms reaches 60 and moves to
    // minutes and seconds.
    const int64_t seconds = (ms + 500) / 1000;
    if (seconds < 60) return Text(kTextSeconds, {Int(seconds)});
    if (seconds < 3600) return Text(kTextMinutesSeconds, {Int(seconds / 60), Int(seconds % 60)});
    // Past an hour, minutes are rounded to the nearest: 9329 s gives (9329 + 30) / 60 = 155, so 2
    // h 35 min; 9330 s gives 2 h 36 min.
    const int64_t minutes = (seconds + 30) / 60;
    return Text(kTextHoursMinutes, {Int(minutes / 60), Int(minutes % 60)});
}

std::string PredictedDurationText(int64_t ms, bool atLeast) {
    const std::string duration = DurationText(ms);
    // The "at least" text sits inside the predicted-duration text.
    return Text(kTextPredicted, {atLeast ? Text(kTextAtLeast, {duration}) : duration});
}

std::string ClockText(const CLocalTime& at, const CLocalTime& now) {
    char text[32];
    // On the same calendar day only the time shows; on any other day month and day come first.
    if (at.year == now.year && at.month == now.month && at.day == now.day) {
        std::snprintf(text, sizeof text, "%02d:%02d", at.hour, at.minute);
    } else {
        std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", at.month, at.day, at.hour,
                      at.minute);
    }
    return text;
}

std::string ProgressLineText(const CProgramClock& clock, int64_t nowMs, int64_t nowEpochS) {
    // Negative once the program runs past its predicted end.
    const int64_t leftMs = clock.EndMs() - nowMs;
    if (!clock.HasPosition()) return PredictedDurationText(leftMs, clock.EndIsEarliest());
    // Remaining time rounds to the nearest second, and an overrun counts as ending now.
    const int64_t endS = nowEpochS + (leftMs > 0 ? (leftMs + 500) / 1000 : 0);
    std::string end = ClockText(LocalTimeOf(endS), LocalTimeOf(nowEpochS));
    if (clock.EndIsEarliest()) end = Text(kTextEarliest, {end});
    const CProgPosition& at = clock.Position();
    const std::string phaseLeft = Hms(clock.PhaseLeftMsAt(nowMs));
    // Overhead plans have no cycles, so their line leaves out the cycle and the phase.
    if (!clock.Plan().hasCycles)
        return Text(kTextLineSteps, {at.step, clock.StepCount(), phaseLeft, end});
    return Text(kTextLineCycles, {at.step, clock.StepCount(), at.cycle, Int(clock.CycleCount()),
                                  PhaseText(clock), phaseLeft, end});
}

}  // namespace quorvel
