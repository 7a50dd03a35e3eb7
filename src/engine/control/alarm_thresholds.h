#pragma once

#include <cstdint>

namespace quorvel {

// When a running function raises an alarm, per instrument; every condition can be switched
// off. Temperatures in tenths of a degree, times in seconds.
struct CAlarmThresholds {
    // The speed is off when it differs from the set speed by more than the larger of the
    // percentage and the rpm, for the hold time, once it had the settling time after a
    // start or a change of the set speed.
    bool speedOn = true;
    int32_t speedTolerancePercent = 10;
    int32_t speedToleranceRpm = 30;
    int32_t speedHoldSeconds = 60;
    int32_t speedSettleSeconds = 60;

    // Heating, the temperature is not within the tolerance after the settling time.
    bool notReachedOn = true;
    int32_t notReachedTolerance = 30;
    int32_t notReachedSettleSeconds = 30 * 60;

    // Heating, the temperature stays above the set temperature by more than the margin.
    bool tooHighOn = true;
    int32_t tooHighMargin = 100;
    int32_t tooHighHoldSeconds = 30;

    // Above this limit at any time; the heater is switched off when switchOffAtLimit.
    bool limitOn = false;
    int32_t limit = 1000;
    bool switchOffAtLimit = true;

    // The instrument has not answered for longer than this (below the grace period).
    bool linkLostOn = true;
    int32_t linkLostSeconds = 30;

    bool journalFailedOn = true;
    bool runFailedOn = true;
};

}  // namespace quorvel
