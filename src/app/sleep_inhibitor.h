#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>
#include <optional>

namespace quorvel {

// Keeps the computer and the display awake while it lives: the session bus's screen saver
// is asked not to blank the display (org.freedesktop.ScreenSaver Inhibit) and the system's
// login manager not to sleep or act on idleness (org.freedesktop.login1 "sleep:idle",
// held by the file descriptor it hands out). Where a bus or a service is missing, that
// part is silently left out. Everything is given back by Release() or the destructor.
class CSleepInhibitor {
public:
    // Asks the desktop's own session and system buses.
    CSleepInhibitor(const QString& who, const QString& why);
    // Asks the given buses (tests use a private one for both).
    CSleepInhibitor(const QString& who, const QString& why, const QDBusConnection& sessionBus,
                    const QDBusConnection& systemBus);
    ~CSleepInhibitor() { Release(); }
    CSleepInhibitor(const CSleepInhibitor&) = delete;
    CSleepInhibitor& operator=(const CSleepInhibitor&) = delete;

    bool ScreenInhibited() const { return cookie_.has_value(); }
    bool SleepInhibited() const { return sleepLock_.isValid(); }
    void Release();

private:
    void InhibitScreenSaver(const QString& who, const QString& why);
    void InhibitSleep(const QString& who, const QString& why);

    QDBusConnection sessionBus_;
    QDBusConnection systemBus_;
    std::optional<uint> cookie_;
    QDBusUnixFileDescriptor sleepLock_;
};

}  // namespace quorvel
