/*
 * Keeps the desktop screen saver and system sleep from starting, through blocking D-Bus calls made
 * in the constructor. The session bus's ScreenSaver Inhibit returns a cookie, and logind's Inhibit
 * returns a file descriptor that holds the lock while it stays open. Each call waits at most two
 * seconds, and a missing bus, error reply or unexpected signature just leaves that part
 * uninhibited. Release sends UnInhibit with the cookie, then drops the descriptor.
 */
#include "app/sleep_inhibitor.h"

#include <QDBusMessage>
#include <QVariant>

namespace quorvel {

namespace {

// A desktop service that does not answer must not hold up the start for long.
constexpr int kCallTimeoutMs = 2000;

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLoginService = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginManager = QStringLiteral("org.freedesktop.login1.Manager");

// The reply, or nothing when the bus is missing or the call failed.
std::optional<QDBusMessage> Call(const QDBusConnection& bus, const QDBusMessage& call) {
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
    return reply;
}

}  // namespace

CSleepInhibitor::CSleepInhibitor(const QString& who, const QString& why)
    : CSleepInhibitor(who, why, QDBusConnection::sessionBus(), QDBusConnection::systemBus()) {}

// Both inhibitions are attempted, and neither depends on the other succeeding.
CSleepInhibitor::CSleepInhibitor(const QString& who, const QString& why,
                                 const QDBusConnection& sessionBus,
                                 const QDBusConnection& systemBus)
    : sessionBus_(sessionBus), systemBus_(systemBus) {
    InhibitScreenSaver(who, why);
    InhibitSleep(who, why);
}

void CSleepInhibitor::InhibitScreenSaver(const QString& who, const QString& why) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("Inhibit"));
    call << who << why;
    const auto reply = Call(sessionBus_, call);
    // Only a reply carrying exactly one unsigned integer is taken as a cookie; otherwise cookie_
    // stays empty and Release sends nothing.
    if (reply && reply->signature() == QLatin1String("u")) {
        cookie_ = reply->arguments().at(0).toUInt();
    }
}

void CSleepInhibitor::InhibitSleep(const QString& who, const QString& why) {
    // The lock comes back as a file descriptor, so on a bus that cannot pass descriptors the call
    // is skipped.
    if (!(systemBus_.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kLoginService, kLoginPath, kLoginManager,
                                                       QStringLiteral("Inhibit"));
    // The arguments are what to block (sleep and idle), who, why, and mode "block", which holds
    // those actions off until the descriptor closes.
    call << QStringLiteral("sleep:idle") << who << why << QStringLiteral("block");
    const auto reply = Call(systemBus_, call);
    if (reply && reply->signature() == QLatin1String("h")) {
        sleepLock_ = qvariant_cast<QDBusUnixFileDescriptor>(reply->arguments().at(0));
    }
}

void CSleepInhibitor::Release() {
    if (cookie_) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                           kScreenSaverService, QStringLiteral("UnInhibit"));
        call << *cookie_;
        Call(sessionBus_, call);
        // Cleared so that a second Release sends no further UnInhibit.
        cookie_.reset();
    }
    sleepLock_ = QDBusUnixFileDescriptor();  // closing our copy ends the inhibition
}

}  // namespace quorvel
