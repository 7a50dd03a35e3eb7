#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/control/instrument_controller.h"
#include "remote/remote_error.h"
#include "remote/watchable.h"

namespace quorvel::remote {

// An alarm as a client sees it.
struct CRemoteAlarm {
    int64_t id = 0;
    std::string kind;  // "SpeedOff", "TemperatureLimit", ...
    int64_t time = 0;
    int64_t value = 0;
    int64_t setValue = 0;
    std::string detail;
    std::string action;  // "None", "HeaterOff", "HeaterOffFailed"
    int64_t clearedTime = 0;
    bool acknowledged = false;

    bool operator==(const CRemoteAlarm&) const = default;
};

// A threshold by the name the settings file gives it; a switch is 1 or 0.
struct CRemoteThreshold {
    std::string name;
    int64_t value = 0;
};

struct CRemoteAlarmList {
    std::vector<CRemoteAlarm> alarms;  // not acknowledged yet, oldest first

    bool operator==(const CRemoteAlarmList&) const = default;
};

// The alarms of a controller for the server's threads, and what a client may do about
// them and their thresholds, on the controller's owner thread.
class CRemoteAlarms final : public CControllerObserver, public CWatchable<CRemoteAlarmList> {
public:
    explicit CRemoteAlarms(CInstrumentController& controller);

    // Owner thread only. Set thresholds are written to this section of the settings file,
    // as the settings page writes them; without it they hold until the station ends.
    void KeepThresholdsIn(std::string settingsPath, std::string section);
    CRemoteError Acknowledge(int64_t id);
    std::vector<CRemoteThreshold> Thresholds() const;
    // All or nothing: an unknown name, a name given twice or a value out of the settings
    // page's range is refused and changes nothing.
    CRemoteError SetThresholds(const std::vector<CRemoteThreshold>& changes);

    void OnAlarm(const CAlarm& alarm, CAlarmEvent event) override;

private:
    CInstrumentController& controller_;
    std::string settingsPath_;
    std::string section_;
};

CRemoteAlarm RemoteAlarmOf(const CAlarm& alarm);

}  // namespace quorvel::remote
