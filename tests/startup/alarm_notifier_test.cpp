/*
 * Checks that alarms raised on the controller reach a desktop notification service over D-Bus,
 * each shown once, and that an alarm raised while no service is registered is never shown. A
 * private bus carries two named connections. The station connection is given to CAlarmNotifier,
 * and the desktop connection hosts a fake notification service on its own thread. The test is
 * skipped when no dbus-daemon can be run.
 */
#include "app/alarm_notifier.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QThread>

#include "engine/control/instrument_controller.h"
#include "engine/control/task_queue.h"
#include "engine/experiment/mag_exp.h"
#include "engine/family/mag_family.h"
#include "language/language_info.h"
#include "support/fake_notifications.h"
#include "support/private_bus.h"

namespace quorvel {
namespace {

TEST(AlarmNotifier, EachAlarmIsShownOnceAndNothingWithoutAService) {
    if (access(test::kDbusDaemon, X_OK) != 0) GTEST_SKIP() << "no dbus-daemon";
    test::EnsureCoreApplication();
    // The language is fixed so the notification texts match the expected strings.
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
        // This alarm is raised while no service exists; only two notifications are shown later, so
        // it is never delivered.
        controller.RaiseAlarm(CAlarmKind::kJournalFailed, 0, 0, "before any service");
        // A call on the same connection comes back after the bus has dealt with that one.
        EXPECT_FALSE(station.interface()->isServiceRegistered("org.freedesktop.Notifications"));

        QThread serviceThread;
        test::CFakeNotifications service;
        // The service runs on its own thread so it can answer bus calls while the test thread
        // waits.
        service.moveToThread(&serviceThread);
        serviceThread.start();
        ASSERT_TRUE(desktop.registerVirtualObject("/org/freedesktop/Notifications", &service));
        ASSERT_TRUE(desktop.registerService("org.freedesktop.Notifications"));
        controller.RaiseAlarm(CAlarmKind::kSpeedOff, 200, 400);
        // The first alarm is acknowledged before the second is raised, yet it is still shown.
        ASSERT_EQ(controller.AcknowledgeAlarm(controller.Alarms().back().id), 0);
        controller.RaiseAlarm(CAlarmKind::kTempLimit, 812, 800);
        // The calls keep their order on the bus: an acknowledgement between them would show.
        ASSERT_TRUE(test::WaitForShown(service, 2));
        const QStringList shown = service.Shown();
        ASSERT_EQ(shown.size(), 2);
        // The values appear as 81.2 and 80.0 °C, so 812 and 800 are tenths of a degree.
        EXPECT_TRUE(shown[0].contains("Speed off its set value: 200 rpm (set 400 rpm)"))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[1].contains("Temperature above the limit: 81.2 °C (limit 80.0 °C)"))
            << shown[1].toStdString();
        // The object is unregistered before its thread stops.
        desktop.unregisterObject("/org/freedesktop/Notifications");
        serviceThread.quit();
        serviceThread.wait();
    }
    QDBusConnection::disconnectFromBus("quorvel-desktop");
    QDBusConnection::disconnectFromBus("quorvel-station");
}

}  // namespace
}  // namespace quorvel
