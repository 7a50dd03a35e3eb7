#pragma once

#include <cstdint>
#include <vector>

#include "engine/control/alarm.h"
#include "engine/control/alarm_thresholds.h"

namespace quorvel {

// The motor as one sample or reading shows it; speeds in rpm.
struct CSpeedObservation {
    int64_t time = 0;  // seconds since the epoch
    bool motorOn = false;
    int32_t set = 0;
    int32_t actual = 0;
};

// The plate as one sample or reading shows it; temperatures in tenths of a degree.
struct CTempObservation {
    int64_t time = 0;
    bool heating = false;
    int32_t set = 0;
    int32_t actual = 0;
};

// A condition that began to hold (with the values that made it) or stopped holding.
struct CConditionChange {
    CAlarmKind kind = CAlarmKind::kSpeedOff;
    bool holds = false;
    int64_t time = 0;
    int32_t value = 0;
    int32_t setValue = 0;
};

// Checks the conditions of running functions against the thresholds, on the times the
// observations carry, and says when one begins or stops holding. Knows nothing of alarms
// being latched or acknowledged.
class CRunSupervisor {
public:
    explicit CRunSupervisor(const CAlarmThresholds& thresholds = {}) : thresholds_(thresholds) {}

    // Conditions that are switched off stop holding at the next observation.
    void SetThresholds(const CAlarmThresholds& thresholds) { thresholds_ = thresholds; }
    const CAlarmThresholds& Thresholds() const { return thresholds_; }

    std::vector<CConditionChange> CheckSpeed(const CSpeedObservation& at);
    std::vector<CConditionChange> CheckTemp(const CTempObservation& at);
    // lost: some function's instrument does not answer now.
    std::vector<CConditionChange> CheckLink(int64_t time, bool lost);
    // The motor or the heating was switched off by a stop or an end, with nothing to
    // observe any more: their conditions stop holding.
    std::vector<CConditionChange> MotorStopped(int64_t time);
    std::vector<CConditionChange> HeatingStopped(int64_t time);

private:
    // A condition that has to hold for a while before it counts.
    struct CHeld {
        int64_t since = -1;  // when it began to hold; -1 not holding
        bool raised = false;
    };
    static void Update(CHeld* held, bool holds, int32_t holdSeconds, CAlarmKind kind,
                       const CConditionChange& values, std::vector<CConditionChange>* out);

    CAlarmThresholds thresholds_;
    // The settling times run from a start or a set-value change; -1: off.
    int64_t motorSince_ = -1;
    int32_t motorSet_ = 0;
    int64_t heatingSince_ = -1;
    int32_t heatingSet_ = 0;
    bool cooling_ = false;  // the set temperature was lowered and the plate is above it
    CHeld speedOff_, notReached_, tooHigh_, limit_, linkLost_;
};

}  // namespace quorvel
