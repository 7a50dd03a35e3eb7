/*
 * Maps each alarm threshold and switch to a settings key through two tables of member pointers, so
 * reading and writing walk the same lists. Reading falls back to each field's default when a key
 * is absent and clamps numbers into their table range. Writing puts all switches and then all
 * numbers into one section with a single WriteStrings call.
 */
#include "engine/control/alarm_settings.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/profile_file.h"

namespace quorvel {

namespace {

// One day in seconds, the upper bound of every seconds setting.
constexpr int32_t kDay = 24 * 3600;

// Temperatures in tenths of a degree, times in seconds.
constexpr std::array<CAlarmNumber, 10> kNumbers = {{
    {"SpeedTolerancePercent", &CAlarmThresholds::speedTolerancePercent, 0, 100, false},
    {"SpeedToleranceRpm", &CAlarmThresholds::speedToleranceRpm, 0, 10000, false},
    {"SpeedHoldSeconds", &CAlarmThresholds::speedHoldSeconds, 0, kDay, false},
    {"SpeedSettleSeconds", &CAlarmThresholds::speedSettleSeconds, 0, kDay, false},
    {"NotReachedToleranceTenths", &CAlarmThresholds::notReachedTolerance, 0, 5000, true},
    {"NotReachedSettleSeconds", &CAlarmThresholds::notReachedSettleSeconds, 0, kDay, false},
    {"TooHighMarginTenths", &CAlarmThresholds::tooHighMargin, 0, 5000, true},
    {"TooHighHoldSeconds", &CAlarmThresholds::tooHighHoldSeconds, 0, kDay, false},
    {"LimitTenths", &CAlarmThresholds::limit, -500, 5000, true},
    {"LinkLostSeconds", &CAlarmThresholds::linkLostSeconds, 0, kDay, false},
}};

// Switches are stored as 1 or 0.
constexpr std::array<CAlarmSwitch, 8> kSwitches = {{
    {"SpeedOn", &CAlarmThresholds::speedOn},
    {"NotReachedOn", &CAlarmThresholds::notReachedOn},
    {"TooHighOn", &CAlarmThresholds::tooHighOn},
    {"LimitOn", &CAlarmThresholds::limitOn},
    {"SwitchOffAtLimit", &CAlarmThresholds::switchOffAtLimit},
    {"LinkLostOn", &CAlarmThresholds::linkLostOn},
    {"JournalFailedOn", &CAlarmThresholds::journalFailedOn},
    {"RunFailedOn", &CAlarmThresholds::runFailedOn},
}};

}  // namespace

std::span<const CAlarmNumber> AlarmNumbers() {
    return kNumbers;
}

std::span<const CAlarmSwitch> AlarmSwitches() {
    return kSwitches;
}

CAlarmThresholds ReadAlarmThresholds(const std::string& settingsPath, std::string_view section) {
    const CProfileFile file(settingsPath);
    CAlarmThresholds t;
    for (const CAlarmNumber& n : kNumbers) {
        // Example: LimitTenths stored as 9000 is read as 5000; a missing key yields the default,
        // which is clamped as well.
        t.*n.member = std::clamp(file.GetInt(section, n.key, t.*n.member), n.min, n.max);
    }
    for (const CAlarmSwitch& s : kSwitches)
        t.*s.member = file.GetInt(section, s.key, t.*s.member ? 1 : 0) != 0;
    return t;
}

int WriteAlarmThresholds(const std::string& settingsPath, const CAlarmThresholds& thresholds,
                         std::string_view section) {
    std::vector<CProfileEntry> entries;
    for (const CAlarmSwitch& s : kSwitches)
        entries.push_back({s.key, thresholds.*s.member ? "1" : "0"});
    for (const CAlarmNumber& n : kNumbers) {
        entries.push_back({n.key, std::to_string(thresholds.*n.member)});
    }
    CProfileFile file(settingsPath);
    // The result is WriteStrings' own code, returned unchanged.
    return file.WriteStrings(section, entries);
}

}  // namespace quorvel
