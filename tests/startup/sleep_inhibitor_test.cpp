/*
 * Checks CSleepInhibitor, which asks a screen-saver service and a login manager over D-Bus to hold
 * off blanking and sleep, and gives both back on Release. Fake service objects answer on a private
 * bus from their own thread and record each call as interface.member followed by its arguments.
 * The screen-saver Inhibit returns a cookie that must come back in UnInhibit. The login manager
 * returns one end of a pipe whose other end the fake keeps, so the station closing its descriptor
 * is seen by poll. With no reachable bus, nothing is reported as inhibited.
 */
#include "app/sleep_inhibitor.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QThread>
#include <mutex>

#include "support/private_bus.h"

namespace quorvel {
namespace {

using test::EnsureCoreApplication;

// Stand-ins for the desktop's screen saver and login manager: they record each call and
// answer it as the real services do.
class CFakeDesktopService : public QDBusVirtualObject {
public:
    ~CFakeDesktopService() override {
        if (inhibitorEnd_ >= 0) close(inhibitorEnd_);
    }

    QString introspect(const QString&) const override { return {}; }

    // A call is told apart by member and signature, two strings for the screen-saver form and four
    // for the login form; any other call, such as UnInhibit, gets an empty reply.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        std::lock_guard lock(mutex_);
        QStringList call{message.interface() + "." + message.member()};
        for (const QVariant& arg : message.arguments())
            call << arg.toString();
        calls_ << call.join(' ');
        if (message.member() == "Inhibit" && message.signature() == "ss") {
            // The cookie 42 is the value the station must hand back in UnInhibit.
            return connection.send(message.createReply(QVariant::fromValue(uint(42))));
        }
        if (message.member() == "Inhibit" && message.signature() == "ssss") {
            int ends[2];
            if (pipe(ends) != 0) return false;
            const bool sent = connection.send(
                message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
            // The local write end is closed, so the copy held by the station decides when the read
            // end sees the close.
            close(ends[1]);
            inhibitorEnd_ = ends[0];
            return sent;
        }
        return connection.send(message.createReply());
    }

    QStringList Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Whether the descriptor handed out is still held by someone, after waiting up to
    // waitMs for it to be closed.
    bool InhibitorHeld(int waitMs) {
        // poll returns 0 only when no data or hangup arrives within waitMs, meaning the write end
        // is still open somewhere.
        pollfd p{inhibitorEnd_, POLLIN, 0};
        return poll(&p, 1, waitMs) == 0;
    }

private:
    std::mutex mutex_;
    QStringList calls_;
    int inhibitorEnd_ = -1;
};

TEST(SleepInhibitor, WithoutBusesItDoesNothing) {
    // Session bus, display and runtime folder are removed, and the system bus points at a missing
    // path, so no service can be reached.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DISPLAY");
    unsetenv("XDG_RUNTIME_DIR");
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-bus", 1);
    EnsureCoreApplication();
    CSleepInhibitor inhibitor("Quorvel", "test");
    EXPECT_FALSE(inhibitor.ScreenInhibited());
    EXPECT_FALSE(inhibitor.SleepInhibited());
    // Release is also called when nothing was acquired.
    inhibitor.Release();
}

TEST(SleepInhibitor, AsksBothServicesAndGivesBackAtTheEnd) {
    if (access(test::kDbusDaemon, X_OK) != 0) GTEST_SKIP() << "no dbus-daemon";
    EnsureCoreApplication();
    const test::CPrivateBus bus;
    const QString& address = bus.Address();
    ASSERT_FALSE(address.isEmpty());
    QDBusConnection desktop = QDBusConnection::connectToBus(address, "quorvel-desktop");
    QDBusConnection station = QDBusConnection::connectToBus(address, "quorvel-station");
    ASSERT_TRUE(desktop.isConnected() && station.isConnected());
    // The services answer on a thread of their own while the station's calls block.
    QThread serviceThread;
    CFakeDesktopService screenSaver;
    CFakeDesktopService login;
    // Both fakes move to the service thread so they can answer while the station's blocking calls
    // wait on the test thread.
    screenSaver.moveToThread(&serviceThread);
    login.moveToThread(&serviceThread);
    serviceThread.start();
    ASSERT_TRUE(desktop.registerVirtualObject("/org/freedesktop/ScreenSaver", &screenSaver));
    ASSERT_TRUE(desktop.registerVirtualObject("/org/freedesktop/login1", &login));
    ASSERT_TRUE(desktop.registerService("org.freedesktop.ScreenSaver"));
    ASSERT_TRUE(desktop.registerService("org.freedesktop.login1"));
    {
        // The station connection is passed for both services.
        CSleepInhibitor inhibitor("Quorvel", "running", station, station);
        EXPECT_TRUE(inhibitor.ScreenInhibited());
        ASSERT_TRUE(inhibitor.SleepInhibited());
        EXPECT_TRUE(login.InhibitorHeld(0));
        EXPECT_EQ(screenSaver.Calls(),
                  QStringList{"org.freedesktop.ScreenSaver.Inhibit Quorvel running"});
        EXPECT_EQ(login.Calls(), QStringList{"org.freedesktop.login1.Manager.Inhibit sleep:idle "
                                             "Quorvel running block"});
        inhibitor.Release();
        EXPECT_FALSE(inhibitor.ScreenInhibited() || inhibitor.SleepInhibited());
        EXPECT_EQ(screenSaver.Calls().value(1), "org.freedesktop.ScreenSaver.UnInhibit 42");
        // Up to five seconds are allowed for the released descriptor's close to reach the read
        // end.
        EXPECT_FALSE(login.InhibitorHeld(5000));
    }
    EXPECT_EQ(screenSaver.Calls().size(), 2);  // the destructor gives nothing back twice
    // The objects are unregistered and the thread stopped before the fakes go out of scope.
    desktop.unregisterObject("/org/freedesktop/ScreenSaver");
    desktop.unregisterObject("/org/freedesktop/login1");
    serviceThread.quit();
    serviceThread.wait();
    QDBusConnection::disconnectFromBus("quorvel-desktop");
    QDBusConnection::disconnectFromBus("quorvel-station");
}

}  // namespace
}  // namespace quorvel
