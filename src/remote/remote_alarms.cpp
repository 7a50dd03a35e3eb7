/*
 * Gives clients the controller's alarm list and lets them acknowledge alarms and read or change
 * alarm thresholds. The whole list is republished from the controller on construction and on every
 * alarm event. Threshold changes are matched by key against the switch and number tables and set
 * through member pointers on a copy. The copy reaches the controller only once every change has
 * passed, and KeepThresholdsIn decides whether it is also written to the settings file.
 */
#include "remote/remote_alarms.h"

#include <algorithm>

#include "engine/control/alarm_settings.h"
#include "language/language_info.h"
#include "platform/profile_file.h"
#include "remote/feature_ids.h"

namespace quorvel::remote {

namespace {

constexpr int kTextUnknownAlarm = 412;
constexpr int kTextNoThreshold = 413;
constexpr int kTextThresholdTwice = 414;
constexpr int kTextNotStored = 415;
constexpr int kTextBadValue = 626;

std::string Text(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}

// A kind outside the switch gives an empty name.
const char* KindName(CAlarmKind kind) {
    switch (kind) {
        case CAlarmKind::kSpeedOff:
            return "SpeedOff";
        case CAlarmKind::kTempNotReached:
            return "TemperatureNotReached";
        case CAlarmKind::kTempTooHigh:
            return "TemperatureTooHigh";
        case CAlarmKind::kTempLimit:
            return "TemperatureLimit";
        case CAlarmKind::kLinkLost:
            return "LinkLost";
        case CAlarmKind::kJournalFailed:
            return "JournalFailed";
        case CAlarmKind::kRunFailed:
            return "RunFailed";
    }
    return "";
}

// Any action other than the two named reads "None".
const char* ActionName(CAlarmAction action) {
    switch (action) {
        case CAlarmAction::kHeaterOff:
            return "HeaterOff";
        case CAlarmAction::kHeaterOffFailed:
            return "HeaterOffFailed";
        default:
            return "None";
    }
}

CRemoteAlarmList ListOf(const std::vector<CAlarm>& alarms) {
    CRemoteAlarmList list;
    for (const CAlarm& alarm : alarms)
        list.alarms.push_back(RemoteAlarmOf(alarm));
    return list;
}

std::string ThresholdsParameter() {
    return ParameterId(kRunAlarmsFeature, "SetAlarmThresholds", "Thresholds");
}

// Sets one threshold by name; an empty text, or what is wrong with the value.
std::string Apply(const CRemoteThreshold& change, CAlarmThresholds* t) {
    // Switches are searched before numbers, so a key found in both tables is taken as a switch. A
    // switch accepts only 0 or 1; a number must lie in [min, max] inclusive. With min 10 and max
    // 90, a value of 95 is refused with a text naming 10 and 90.
    for (const CAlarmSwitch& s : AlarmSwitches()) {
        if (change.name != s.key) continue;
        if (change.value != 0 && change.value != 1)
            return FormatText(Text(kTextBadValue), {change.name, "0", "1"});
        t->*s.member = change.value == 1;
        return {};
    }
    for (const CAlarmNumber& n : AlarmNumbers()) {
        if (change.name != n.key) continue;
        if (change.value < n.min || change.value > n.max) {
            return FormatText(Text(kTextBadValue),
                              {change.name, std::to_string(n.min), std::to_string(n.max)});
        }
        // The range check comes first, so this cast only sees values within the table's bounds.
        t->*n.member = static_cast<int32_t>(change.value);
        return {};
    }
    return FormatText(Text(kTextNoThreshold), {change.name});
}

}  // namespace

CRemoteAlarm RemoteAlarmOf(const CAlarm& alarm) {
    return {alarm.id,
            KindName(alarm.kind),
            alarm.time,
            alarm.value,
            alarm.setValue,
            alarm.detail,
            ActionName(alarm.action),
            alarm.clearedTime,
            alarm.acknowledged};
}

CRemoteAlarms::CRemoteAlarms(CInstrumentController& controller) : controller_(controller) {
    Publish([&](CRemoteAlarmList& list) { list = ListOf(controller_.Alarms()); });
}

void CRemoteAlarms::KeepThresholdsIn(std::string settingsPath, std::string section) {
    settingsPath_ = std::move(settingsPath);
    section_ = std::move(section);
}

// The controller's list is up to date when it tells of an alarm.
void CRemoteAlarms::OnAlarm(const CAlarm& /*alarm*/, CAlarmEvent /*event*/) {
    Publish([&](CRemoteAlarmList& list) { list = ListOf(controller_.Alarms()); });
}

CRemoteError CRemoteAlarms::Acknowledge(int64_t id) {
    // Ids outside 1..INT32_MAX never reach the controller, so the cast cannot wrap. Both those ids
    // and the ones the controller rejects get the same UnknownAlarm error.
    const bool fits = id > 0 && id <= INT32_MAX;
    if (fits && controller_.AcknowledgeAlarm(static_cast<int>(id)) == 0) return {};
    return DefinedError(ErrorId(kRunAlarmsFeature, "UnknownAlarm"),
                        FormatText(Text(kTextUnknownAlarm), {std::to_string(id)}));
}

std::vector<CRemoteThreshold> CRemoteAlarms::Thresholds() const {
    const CAlarmThresholds& t = controller_.AlarmThresholds();
    std::vector<CRemoteThreshold> list;
    for (const CAlarmSwitch& s : AlarmSwitches())
        list.push_back({s.key, t.*s.member ? 1 : 0});
    for (const CAlarmNumber& n : AlarmNumbers())
        list.push_back({n.key, t.*n.member});
    return list;
}

CRemoteError CRemoteAlarms::SetThresholds(const std::vector<CRemoteThreshold>& changes) {
    // Changes go to a copy, so a refusal at any entry returns before the controller sees anything.
    CAlarmThresholds thresholds = controller_.AlarmThresholds();
    for (size_t i = 0; i < changes.size(); ++i) {
        const auto same = [&](const CRemoteThreshold& c) { return c.name == changes[i].name; };
        // A name is compared with every name before it, so a duplicate is refused at its second
        // occurrence, even when its first was valid.
        if (std::any_of(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(i), same))
            return ValidationError(ThresholdsParameter(),
                                   FormatText(Text(kTextThresholdTwice), {changes[i].name}));
        if (const std::string wrong = Apply(changes[i], &thresholds); !wrong.empty())
            return ValidationError(ThresholdsParameter(), wrong);
    }
    // The controller takes the thresholds before the write, so a failed write still leaves them
    // set in the controller while the client is told NotStored.
    controller_.SetAlarmThresholds(thresholds);
    // Without a settings path nothing is written and the call succeeds.
    if (settingsPath_.empty() ||
        WriteAlarmThresholds(settingsPath_, thresholds, section_) == kProfileWritten)
        return {};
    return DefinedError(ErrorId(kRunAlarmsFeature, "NotStored"),
                        FormatText(Text(kTextNotStored), {settingsPath_}));
}

}  // namespace quorvel::remote
