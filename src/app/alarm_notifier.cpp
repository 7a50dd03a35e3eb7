/*
 * Follows one instrument controller for as long as the object lives, and turns each raised alarm
 * into one Notify call on the freedesktop notification service. The summary joins the alarm word
 * with the controller's model name, and the body is the alarm's text. Other alarm events, and a
 * bus that is not connected, send nothing.
 */
#include "app/alarm_notifier.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "engine/control/alarm_text.h"
#include "engine/control/instrument_controller.h"
#include "language/language_info.h"

namespace quorvel {

namespace {

constexpr int kAlarmName = 611;
// The notification stays until the operator dismisses it, as the alarm stays latched.
constexpr int kNeverExpires = 0;
constexpr uchar kUrgencyCritical = 2;

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

CAlarmNotifier::CAlarmNotifier(CInstrumentController& controller)
    : CAlarmNotifier(controller, QDBusConnection::sessionBus()) {}

CAlarmNotifier::CAlarmNotifier(CInstrumentController& controller, const QDBusConnection& bus)
    : controller_(controller), bus_(bus) {
    // Registered here and removed in the destructor, so the controller must outlive this notifier.
    controller_.AddObserver(this);
}

CAlarmNotifier::~CAlarmNotifier() {
    controller_.RemoveObserver(this);
}

void CAlarmNotifier::OnAlarm(const CAlarm& alarm, CAlarmEvent event) {
    if (event != CAlarmEvent::kRaised || !bus_.isConnected()) return;
    // The Notify arguments go in the order the notification spec fixes: application name, replaced
    // id (0 asks for a new notification), icon, summary, body, actions (none), hints and expiry
    // timeout.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QString summary = FromStd(CLanguageInfo::GetInstance()->GetText(kAlarmName)) +
                            QStringLiteral(" · ") + FromStd(controller_.Family().ModelName());
    QVariantMap hints;
    // The spec reads urgency as a byte, hence the uchar; 2 is its critical level.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical));
    call << QStringLiteral("Quorvel station") << uint(0) << QStringLiteral("dialog-warning")
         << summary << FromStd(AlarmText(alarm)) << QStringList() << hints << kNeverExpires;
    bus_.send(call);
}

}  // namespace quorvel
