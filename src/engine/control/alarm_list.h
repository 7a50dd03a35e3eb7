#pragma once

#include <cstdint>
#include <vector>

#include "engine/control/alarm.h"

namespace quorvel {

// The alarms an operator has not acknowledged yet, oldest first.
class CAlarmList {
public:
    // Takes the alarm in with the next id; the stored copy.
    const CAlarm& Raise(CAlarm alarm);
    // The newest alarm of kind whose condition still holds is marked cleared at time; null
    // when there is none.
    const CAlarm* Clear(CAlarmKind kind, int64_t time);
    // 0 acknowledged (the alarm as it was is left in *was, and it leaves the list); -1 no
    // such alarm.
    int Acknowledge(int id, CAlarm* was);

    // The waiting alarm of an id; null when there is none.
    CAlarm* Find(int id);

    const std::vector<CAlarm>& Current() const { return alarms_; }

private:
    std::vector<CAlarm> alarms_;
    int lastId_ = 0;
};

}  // namespace quorvel
