#pragma once

#include <functional>

#include "engine/control/controller_observer.h"
#include "widgets/my_bt.h"
#include "widgets/my_st.h"

namespace quorvel {

class CInstrumentController;

// The latched alarm bar of an instrument's panel: the oldest alarm not yet acknowledged
// (its time, what, the values, what the station did, and when its condition cleared) and
// how many more wait, with an Acknowledge button. Hidden while no alarm waits. A new alarm
// is told to assistive technology as an alert.
class CAlarmBar final : public CControllerObserver {
public:
    enum : int { kTextId = 2601, kAcknowledgeId = 2602 };

    CAlarmBar() = default;
    ~CAlarmBar() override;
    CAlarmBar(const CAlarmBar&) = delete;
    CAlarmBar& operator=(const CAlarmBar&) = delete;

    // The controls as children of parent (whose command handler passes kAcknowledgeId on);
    // the bar follows controller from now on.
    void Create(QWidget* parent, CInstrumentController& controller);
    void Style();
    // After a language switch: the button's caption and the alarm in the new language.
    void Refresh();
    // Shows the bar when an alarm waits, hides it otherwise.
    void Show();
    // Acknowledges the alarm shown.
    void Acknowledge();
    // Told whether any alarm waits, each time that changes (the instrument's tab shows it).
    void SetWaitingListener(std::function<void(bool)> listener);

    CMySt& Text() { return text_; }
    CMyBt& AcknowledgeButton() { return acknowledge_; }

private:
    void OnAlarm(const CAlarm& alarm, CAlarmEvent event) override;
    void Announce();

    CInstrumentController* controller_ = nullptr;
    CMySt text_;
    CMyBt acknowledge_;
    std::function<void(bool)> waitingListener_;
    bool waiting_ = false;
};

}  // namespace quorvel
