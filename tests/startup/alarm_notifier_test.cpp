#include "app/alarm_notifier.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QThread>
#include <mutex>

#include "engine/control/instrument_controller.h"
#include "engine/control/task_queue.h"
#include "engine/experiment/mag_exp.h"
#include "engine/family/mag_family.h"
#include "language/language_info.h"
#include "platform/clock.h"
#include "support/private_bus.h"

namespace quorvel {
namespace {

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
bool WaitForShown(CFakeNotifications& service, qsizetype n) {
    const int64_t until = MonotonicMs() + 5000;
    while (service.Shown().size() < n && MonotonicMs() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return service.Shown().size() >= n;
}

TEST(AlarmNotifier, EachAlarmIsShownOnceAndNothingWithoutAService) {
    if (access(test::kDbusDaemon, X_OK) != 0) GTEST_SKIP() << "no dbus-daemon";
    test::EnsureCoreApplication();
    CLanguageInfo::GetInstance()->language = 1;
    const test::CPrivateBus bus;
    const QString& address = bus.Address();
    ASSERT_FALSE(address.isEmpty());
    QDBusConnection desktop = QDBusConnection::connectToBus(address, "quorvel-desktop");
    QDBusConnection station = QDBusConnection::connectToBus(address, "quorvel-station");
    ASSERT_TRUE(desktop.isConnected() && station.isConnected());
    CMagExp exp;
    CTaskQueue queue;
    CInstrumentController controller(std::make_unique<CMagFamily>(exp), queue);
    {
        CAlarmNotifier notifier(controller, station);
        controller.RaiseAlarm(CAlarmKind::kJournalFailed, 0, 0, "before any service");
        // A call on the same connection comes back after the bus has dealt with that one.
        EXPECT_FALSE(station.interface()->isServiceRegistered("org.freedesktop.Notifications"));

        QThread serviceThread;
        CFakeNotifications service;
        service.moveToThread(&serviceThread);
        serviceThread.start();
        ASSERT_TRUE(desktop.registerVirtualObject("/org/freedesktop/Notifications", &service));
        ASSERT_TRUE(desktop.registerService("org.freedesktop.Notifications"));
        controller.RaiseAlarm(CAlarmKind::kSpeedOff, 200, 400);
        ASSERT_EQ(controller.AcknowledgeAlarm(controller.Alarms().back().id), 0);
        controller.RaiseAlarm(CAlarmKind::kTempLimit, 812, 800);
        // The calls keep their order on the bus: an acknowledgement between them would show.
        ASSERT_TRUE(WaitForShown(service, 2));
        const QStringList shown = service.Shown();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[0].contains("Speed off its set value: 200 rpm (set 400 rpm)"))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[1].contains("Temperature above the limit: 81.2 °C (limit 80.0 °C)"))
            << shown[1].toStdString();
        desktop.unregisterObject("/org/freedesktop/Notifications");
        serviceThread.quit();
        serviceThread.wait();
    }
    QDBusConnection::disconnectFromBus("quorvel-desktop");
    QDBusConnection::disconnectFromBus("quorvel-station");
}

}  // namespace
}  // namespace quorvel
