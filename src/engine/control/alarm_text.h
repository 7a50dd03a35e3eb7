#pragma once

#include <string>

#include "engine/control/alarm.h"

namespace quorvel {

// What the operator reads about an alarm in the active language: what, the values, what
// the station did, and when its condition cleared.
std::string AlarmText(const CAlarm& alarm);

// The events file of a run's journal: its first line and one line per event, each with
// its "\n" (time, event, alarm, value, set value, action, detail).
std::string AlarmEventsHeader();
std::string AlarmEventLine(const CAlarm& alarm, CAlarmEvent event, int64_t time);

}  // namespace quorvel
