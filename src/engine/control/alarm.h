#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// What went wrong on an instrument while it was left to run.
enum class CAlarmKind {
    kSpeedOff,        // the actual speed stayed away from the set speed
    kTempNotReached,  // the plate did not come near its set temperature in time
    kTempTooHigh,     // the temperature stayed well above the set temperature
    kTempLimit,       // the temperature passed the operator's absolute limit
    kLinkLost,        // the instrument has not answered for a while
    kJournalFailed,   // the run's journal cannot be written
    kRunFailed,       // a function ended on a failed command
};

inline constexpr int kAlarmKindCount = 7;

// What the station did about an alarm by itself.
enum class CAlarmAction {
    kNone,
    kHeaterOff,        // the heating or the program was stopped as the stop button would
    kHeaterOffFailed,  // that stop did not go through
};

// One latched alarm: it stays until the operator acknowledges it, also when its condition
// clears meanwhile.
struct CAlarm {
    int id = 0;  // counted from 1 per controller
    CAlarmKind kind = CAlarmKind::kSpeedOff;
    int64_t time = 0;  // seconds since the epoch, when it was raised
    // Speed in rpm, temperature in tenths of a degree, a lost link in seconds; the run
    // kind's index for a failed run.
    int32_t value = 0;
    int32_t setValue = 0;  // the set value or limit it was measured against
    std::string detail;    // why a journal failed
    CAlarmAction action = CAlarmAction::kNone;
    int64_t clearedTime = 0;  // when the condition cleared; 0 while it holds
    bool acknowledged = false;

    bool Cleared() const { return clearedTime != 0; }
};

// What happened to an alarm, as observers are told. kUpdated: what the station did about it
// changed (its switch-off did not go through).
enum class CAlarmEvent { kRaised, kCleared, kAcknowledged, kUpdated };

}  // namespace quorvel
