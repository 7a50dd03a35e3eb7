/*
 * Turns motor, plate and link observations into condition changes. Each check works out whether
 * its condition holds now and passes that to Update, which times it over a hold period and reports
 * only when it first counts or, once counted, stops holding. The settling clocks and set values
 * persist between calls and restart on a start or a set-value change. MotorStopped and
 * HeatingStopped clear them when a function ends.
 */
#include "engine/control/run_supervisor.h"

#include <algorithm>
#include <cstdlib>

namespace quorvel {

// Times are those of the observations. For example, with a hold of 10, holding at 100 and 109
// reports nothing and at 110 raises. Further holding observations report nothing more.
void CRunSupervisor::Update(CHeld* held, bool holds, int32_t holdSeconds, CAlarmKind kind,
                            const CConditionChange& values, std::vector<CConditionChange>* out) {
    CConditionChange change = values;
    change.kind = kind;
    if (!holds) {
        if (held->raised) {
            change.holds = false;
            out->push_back(change);
        }
        *held = {};
        return;
    }
    if (held->since < 0) held->since = values.time;
    if (held->raised || values.time - held->since < holdSeconds) return;
    held->raised = true;
    change.holds = true;
    out->push_back(change);
}

std::vector<CConditionChange> CRunSupervisor::CheckSpeed(const CSpeedObservation& at) {
    std::vector<CConditionChange> out;
    const CAlarmThresholds& t = thresholds_;
    const CConditionChange values{CAlarmKind::kSpeedOff, true, at.time, at.actual, at.set};
    if (!at.motorOn) {
        motorSince_ = -1;
        Update(&speedOff_, false, 0, CAlarmKind::kSpeedOff, values, &out);
        return out;
    }
    // A new set value restarts the settling time, so the ramp toward it is not counted as off.
    if (motorSince_ < 0 || at.set != motorSet_) {
        motorSince_ = at.time;
        motorSet_ = at.set;
    }
    const bool settled = at.time - motorSince_ >= t.speedSettleSeconds;
    // Integer arithmetic, for example: set 1000, 5 percent and 20 rpm give max(50, 20) = 50. An
    // actual of 940 differs by 60 and counts as off once settled.
    const int32_t tolerance = std::max(at.set * t.speedTolerancePercent / 100, t.speedToleranceRpm);
    const bool off = t.speedOn && settled && std::abs(at.actual - at.set) > tolerance;
    Update(&speedOff_, off, t.speedHoldSeconds, CAlarmKind::kSpeedOff, values, &out);
    return out;
}

std::vector<CConditionChange> CRunSupervisor::CheckTemp(const CTempObservation& at) {
    std::vector<CConditionChange> out;
    const CAlarmThresholds& t = thresholds_;
    const CConditionChange values{CAlarmKind::kTempNotReached, true, at.time, at.actual, at.set};
    const bool above = at.actual - at.set > t.tooHighMargin;
    if (!at.heating) {
        heatingSince_ = -1;
        Update(&notReached_, false, 0, CAlarmKind::kTempNotReached, values, &out);
        Update(&tooHigh_, false, 0, CAlarmKind::kTempTooHigh, values, &out);
    } else {
        // A plate that starts hot, or whose set value was lowered, cools toward it: that
        // is no runaway until it has come down once.
        if (heatingSince_ < 0 || at.set != heatingSet_) {
            // A plate already above the new set value is marked as cooling, which keeps too-high
            // from holding.
            cooling_ = above;
            heatingSince_ = at.time;
            heatingSet_ = at.set;
        }
        // Once the plate has come down, cooling stays false until the next start or set-value
        // change.
        if (!above) cooling_ = false;
        const bool settled = at.time - heatingSince_ >= t.notReachedSettleSeconds;
        const bool notReached =
            t.notReachedOn && settled && std::abs(at.actual - at.set) > t.notReachedTolerance;
        // A hold of 0 raises at the first settled observation outside the tolerance.
        Update(&notReached_, notReached, 0, CAlarmKind::kTempNotReached, values, &out);
        Update(&tooHigh_, t.tooHighOn && above && !cooling_, t.tooHighHoldSeconds,
               CAlarmKind::kTempTooHigh, values, &out);
    }
    // The limit is checked whether or not the plate heats, with the limit reported as the set
    // value.
    const CConditionChange limitValues{CAlarmKind::kTempLimit, true, at.time, at.actual, t.limit};
    Update(&limit_, t.limitOn && at.actual > t.limit, 0, CAlarmKind::kTempLimit, limitValues, &out);
    return out;
}

std::vector<CConditionChange> CRunSupervisor::CheckLink(int64_t time, bool lost) {
    std::vector<CConditionChange> out;
    const CAlarmThresholds& t = thresholds_;
    // The value carries the grace seconds, not a reading.
    const CConditionChange values{CAlarmKind::kLinkLost, true, time, t.linkLostSeconds, 0};
    Update(&linkLost_, t.linkLostOn && lost, t.linkLostSeconds, CAlarmKind::kLinkLost, values,
           &out);
    return out;
}

std::vector<CConditionChange> CRunSupervisor::MotorStopped(int64_t time) {
    // With the motor off, CheckSpeed clears the settling clock and ends any speed-off condition.
    return CheckSpeed({time, false, motorSet_, 0});
}

std::vector<CConditionChange> CRunSupervisor::HeatingStopped(int64_t time) {
    std::vector<CConditionChange> out;
    const CConditionChange values{CAlarmKind::kTempNotReached, true, time, 0, heatingSet_};
    // The limit condition is left untouched: it does not depend on the heating running.
    heatingSince_ = -1;
    Update(&notReached_, false, 0, CAlarmKind::kTempNotReached, values, &out);
    Update(&tooHigh_, false, 0, CAlarmKind::kTempTooHigh, values, &out);
    return out;
}

}  // namespace quorvel
