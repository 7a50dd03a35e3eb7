#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <mutex>

#include "platform/clock.h"

namespace quorvel::test {

// Stands in for the desktop's notification service: records each notification's summary
// and body, and answers with its number.
class CFakeNotifications : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QVariantList args = message.arguments();
        if (message.member() != "Notify" || message.signature() != "susssasa{sv}i") return false;
        std::lock_guard lock(mutex_);
        shown_ << args[3].toString() + " | " + args[4].toString();
        return connection.send(message.createReply(QVariant::fromValue(uint(shown_.size()))));
    }

    QStringList Shown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    std::mutex mutex_;
    QStringList shown_;
};

// Until the service has shown n notifications or 5 s passed.
inline bool WaitForShown(CFakeNotifications& service, qsizetype n) {
    const int64_t until = MonotonicMs() + 5000;
    while (service.Shown().size() < n && MonotonicMs() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return service.Shown().size() >= n;
}

}  // namespace quorvel::test
