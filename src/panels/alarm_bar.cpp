/*
 * Shows the first alarm of the controller's list behind a warning sign, with a count of the rest,
 * and hides both controls when the list is empty. Create must run before Show, Acknowledge or
 * Refresh, since they dereference the controller it stores. Create also registers the bar as an
 * observer, and the destructor removes it. Each alarm event renders the bar again and raises an
 * accessibility alert for a new alarm. The waiting listener is told only when the waiting state
 * flips.
 */
#include "panels/alarm_bar.h"

#include <QAccessible>

#include "engine/control/alarm_text.h"
#include "engine/control/instrument_controller.h"
#include "widgets/lang_text.h"
#include "widgets/text_format.h"

namespace quorvel {

namespace {

constexpr int kAcknowledgeText = 610;
constexpr int kAlarmName = 611;

}  // namespace

CAlarmBar::~CAlarmBar() {
    // controller_ stays null when Create was never called, so there is then nothing to unregister
    // from.
    if (controller_ != nullptr) controller_->RemoveObserver(this);
}

void CAlarmBar::Create(QWidget* parent, CInstrumentController& controller) {
    text_.Create(parent, kTextId);
    acknowledge_.Create(parent, kAcknowledgeId);
    controller_ = &controller;
    controller.AddObserver(this);
}

void CAlarmBar::Style() {
    CStLook look;
    // A long alarm (an action taken, a cleared condition, more waiting) takes two lines.
    look.singleLine = false;
    look.textFormat = kTextLeft | kTextVCenter | kTextWordBreak;
    look.solidBackground = true;
    look.background = qRgb(0xFD, 0xE8, 0xE6);
    text_.SetLook(look);
    text_.SetTextColor(QColor(0x9B, 0x1C, 0x12));
}

void CAlarmBar::Refresh() {
    acknowledge_.SetText(LangText(kAcknowledgeText));
    text_.SetCaption(LangText(kAlarmName));
    Show();
}

void CAlarmBar::Show() {
    const std::vector<CAlarm>& alarms = controller_->Alarms();
    const bool waiting = !alarms.empty();
    QString text;
    if (waiting) {
        text = QStringLiteral("\u26A0 ") + QString::fromStdString(AlarmText(alarms.front()));
        // With three alarms waiting, the text is the first alarm followed by "  (+2)".
        if (alarms.size() > 1) text += QStringLiteral("  (+%1)").arg(alarms.size() - 1);
    }
    text_.SetText(text);
    text_.setVisible(waiting);
    acknowledge_.setVisible(waiting);
    // The listener fires on changes only, so a second alarm arriving while one already waits does
    // not call it again.
    if (waiting == waiting_) return;
    waiting_ = waiting;
    if (waitingListener_) waitingListener_(waiting);
}

void CAlarmBar::Acknowledge() {
    const std::vector<CAlarm>& alarms = controller_->Alarms();
    if (!alarms.empty()) controller_->AcknowledgeAlarm(alarms.front().id);
}

void CAlarmBar::SetWaitingListener(std::function<void(bool)> listener) {
    waitingListener_ = std::move(listener);
}

void CAlarmBar::OnAlarm(const CAlarm& /*alarm*/, CAlarmEvent event) {
    Show();
    if (event == CAlarmEvent::kRaised) Announce();
    // The operator acknowledged the last alarm with the keyboard: the focus stays near.
    if (event == CAlarmEvent::kAcknowledged && !waiting_ && acknowledge_.hasFocus())
        acknowledge_.parentWidget()->setFocus();
}

// An alert: a screen reader speaks it whatever has the focus.
void CAlarmBar::Announce() {
    QAccessibleEvent event(&text_, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

}  // namespace quorvel
