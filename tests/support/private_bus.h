#pragma once

#include <QCoreApplication>
#include <QString>

#include "support/child_process.h"

namespace quorvel::test {

// The application object Qt D-Bus needs, made once for the test binary.
inline void EnsureCoreApplication() {
    static int argc = 1;
    static char name[] = "dbus_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

inline constexpr char kDbusDaemon[] = "/usr/bin/dbus-daemon";

// A session bus of the test's own, gone with the object.
class CPrivateBus {
public:
    CPrivateBus()
        : daemon_({kDbusDaemon, "--session", "--nofork", "--nopidfile", "--print-address=1",
                   "--address=unix:tmpdir=/tmp"}),
          address_(QString::fromStdString(daemon_.ReadLine())) {}
    const QString& Address() const { return address_; }

private:
    CChildProcess daemon_;
    QString address_;
};

}  // namespace quorvel::test
