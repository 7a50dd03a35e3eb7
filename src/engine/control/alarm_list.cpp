/*
 * Keeps unacknowledged alarms in a vector in raise order, with ids counted up from 1.
 */
#include "engine/control/alarm_list.h"

#include <algorithm>

namespace quorvel {

const CAlarm& CAlarmList::Raise(CAlarm alarm) {
    alarm.id = ++lastId_;
    alarms_.push_back(std::move(alarm));
    // The returned reference is valid only until the vector next grows or has an element erased.
    return alarms_.back();
}

const CAlarm* CAlarmList::Clear(CAlarmKind kind, int64_t time) {
    const auto it = std::find_if(alarms_.rbegin(), alarms_.rend(), [kind](const CAlarm& a) {
        return a.kind == kind && !a.Cleared();
    });
    if (it == alarms_.rend()) return nullptr;
    it->clearedTime = time;
    return &*it;
}

CAlarm* CAlarmList::Find(int id) {
    const auto it =
        std::find_if(alarms_.begin(), alarms_.end(), [id](const CAlarm& a) { return a.id == id; });
    return it == alarms_.end() ? nullptr : &*it;
}

int CAlarmList::Acknowledge(int id, CAlarm* was) {
    const CAlarm* found = Find(id);
    if (found == nullptr) return -1;
    *was = *found;
    was->acknowledged = true;
    // The index is found's distance from the start of the vector's storage.
    alarms_.erase(alarms_.begin() + (found - alarms_.data()));
    return 0;
}

}  // namespace quorvel
