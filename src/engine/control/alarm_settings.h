#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/control/alarm_thresholds.h"
#include "platform/instrument_choices.h"

namespace quorvel {

// A number of the thresholds: its key, where it lives, its range, and whether it is a
// temperature in tenths of a degree.
struct CAlarmNumber {
    const char* key;
    int32_t CAlarmThresholds::*member;
    int32_t min;
    int32_t max;
    bool tenths;
};

// A condition's switch.
struct CAlarmSwitch {
    const char* key;
    bool CAlarmThresholds::*member;
};

std::span<const CAlarmNumber> AlarmNumbers();
std::span<const CAlarmSwitch> AlarmSwitches();

// The alarm thresholds of an instrument live in the settings file, in a section of their
// own (AlarmSectionOf in instrument_choices.h). Missing keys read as the defaults, values
// out of range as the nearest allowed one.
CAlarmThresholds ReadAlarmThresholds(const std::string& settingsPath,
                                     std::string_view section = kAlarmSection);
// The profile file's result (kProfileWritten, ...).
int WriteAlarmThresholds(const std::string& settingsPath, const CAlarmThresholds& thresholds,
                         std::string_view section = kAlarmSection);

}  // namespace quorvel
