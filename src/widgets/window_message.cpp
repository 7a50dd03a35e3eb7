/*
 * Gives window messages one event type, registered on first use, and queues each message as a new
 * event for its receiver.
 */
#include "widgets/window_message.h"

#include <QCoreApplication>

namespace quorvel {

QEvent::Type CWindowMessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostWindowMessage(QObject* receiver, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    if (receiver == nullptr) return;
    QCoreApplication::postEvent(receiver, new CWindowMessageEvent(msg, wParam, lParam));
}

}  // namespace quorvel
