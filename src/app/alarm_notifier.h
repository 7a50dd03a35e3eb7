#pragma once

#include <QDBusConnection>

#include "engine/control/controller_observer.h"

namespace quorvel {

class CInstrumentController;

// Tells the desktop of each alarm an instrument raises, once, as a notification through
// the freedesktop notification service on the session bus. Where no bus or no service is,
// nothing happens: the call is sent without waiting for its answer, so the window never
// waits for the desktop either.
class CAlarmNotifier final : public CControllerObserver {
public:
    // Follows controller from now on, on the desktop's session bus.
    explicit CAlarmNotifier(CInstrumentController& controller);
    // On the given bus (tests use a private one).
    CAlarmNotifier(CInstrumentController& controller, const QDBusConnection& bus);
    ~CAlarmNotifier() override;
    CAlarmNotifier(const CAlarmNotifier&) = delete;
    CAlarmNotifier& operator=(const CAlarmNotifier&) = delete;

private:
    void OnAlarm(const CAlarm& alarm, CAlarmEvent event) override;

    CInstrumentController& controller_;
    QDBusConnection bus_;
};

}  // namespace quorvel
