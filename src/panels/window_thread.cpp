/*
 * Runs posted tasks on this object's event loop by wrapping each one in a custom event.
 */
#include "panels/window_thread.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace quorvel {

namespace {

class CTaskEvent final : public QEvent {
public:
    explicit CTaskEvent(std::function<void()> task) : QEvent(Type()), task_(std::move(task)) {}

    static QEvent::Type Type() {
        // The event type is registered once, on first use, and shared by every task event.
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void Run() const { task_(); }

private:
    const std::function<void()> task_;
};

}  // namespace

void CWindowThread::Post(std::function<void()> task) {
    // The event queue takes ownership of the heap event and deletes it after delivery.
    QCoreApplication::postEvent(this, new CTaskEvent(std::move(task)));
}

bool CWindowThread::event(QEvent* event) {
    if (event->type() != CTaskEvent::Type()) return QObject::event(event);
    static_cast<const CTaskEvent*>(event)->Run();
    return true;
}

}  // namespace quorvel
