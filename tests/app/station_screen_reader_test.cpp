// What a screen reader gets of the real station: the accessibility tree as the desktop's
// accessibility bus (AT-SPI) serves it, walked over D-Bus as a screen reader walks it, with
// the station on a virtual display and a session bus of the test's own.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <algorithm>

#include "app/station_rig.h"

// A node of the tree: the bus name of its application and its object path.
struct CSpiRef {
    QString service;
    QDBusObjectPath path;
};
Q_DECLARE_METATYPE(CSpiRef)

QDBusArgument& operator<<(QDBusArgument& out, const CSpiRef& ref) {
    out.beginStructure();
    out << ref.service << ref.path;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, CSpiRef& ref) {
    in.beginStructure();
    in >> ref.service >> ref.path;
    in.endStructure();
    return in;
}

namespace quorvel {
namespace {

using test::CChildProcess;
using test::kBin;
using test::kTitle;
using test::StationEndToEnd;

constexpr char kAtspiLauncher[] = "/usr/libexec/at-spi-bus-launcher";
constexpr char kDbusDaemon[] = "/usr/bin/dbus-daemon";
constexpr char kDbusMonitor[] = "/usr/bin/dbus-monitor";

// A node as a screen reader reads it.
struct CSpiNode {
    std::string path;
    std::string name;
    std::string description;
};

// The desktop's accessibility bus on a session bus of its own: the launcher that starts it
// and its registry, and a connection to it that asks for the events a screen reader hears.
class CAccessibilityBus {
public:
    explicit CAccessibilityBus(const std::string& runtimeDir)
        : session_({kDbusDaemon, "--session", "--nofork", "--nopidfile", "--print-address=1",
                    "--address=unix:tmpdir=/tmp"}),
          sessionAddress_(session_.ReadLine()),
          launcher_(
              {kAtspiLauncher, "--launch-immediately"},
              {"DBUS_SESSION_BUS_ADDRESS=" + sessionAddress_, "XDG_RUNTIME_DIR=" + runtimeDir}) {}
    ~CAccessibilityBus() {
        // The launcher takes its bus and the registry with it when asked to end.
        launcher_.Signal(SIGTERM);
        launcher_.Wait(5000);
    }

    const std::string& SessionAddress() const { return sessionAddress_; }

    // Connects to the accessibility bus and listens for property changes; false when the
    // bus did not come up within 10 s.
    bool Connect() {
        QDBusConnection session =
            QDBusConnection::connectToBus(QString::fromStdString(sessionAddress_), "session");
        for (int waited = 0; waited < 10000 && address_.isEmpty(); waited += 100) {
            const QDBusReply<QString> reply = session.call(QDBusMessage::createMethodCall(
                "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
            if (reply.isValid()) address_ = reply.value();
            if (address_.isEmpty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (address_.isEmpty()) return false;
        bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, "a11y"));
        // The events go out only while a listener is registered, as a screen reader is.
        QDBusMessage listen =
            QDBusMessage::createMethodCall("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                           "org.a11y.atspi.Registry", "RegisterEvent");
        listen << QStringLiteral("object:");
        bus_->call(listen);
        monitor_ = std::make_unique<CChildProcess>(std::vector<std::string>{
            kDbusMonitor, "--address", address_.toStdString(),
            "type='signal',interface='org.a11y.atspi.Event.Object',member='PropertyChange'"});
        return bus_->isConnected();
    }

    // Every node below the registry's root that is showing, depth first.
    std::vector<CSpiNode> Walk() {
        std::vector<CSpiNode> nodes;
        WalkFrom({"org.a11y.atspi.Registry", QDBusObjectPath("/org/a11y/atspi/accessible/root")}, 0,
                 &nodes);
        return nodes;
    }

    // Waits until the monitor reports a property change of kind (such as "accessible-value")
    // from the object at path; false when none came within ms. Each change is taken once.
    bool WaitForChange(const std::string& kind, const std::string& path, int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            const std::string line = monitor_->ReadLine();
            if (line.rfind("signal ", 0) == 0) {
                const size_t at = line.find(" path=");
                signalPath_ = at == std::string::npos
                                  ? std::string()
                                  : line.substr(at + 6, line.find(';', at) - at - 6);
            } else if (signalPath_ == path && line.find('"' + kind + '"') != std::string::npos) {
                signalPath_.clear();
                return true;
            }
        }
        return false;
    }

private:
    QString Text(const CSpiRef& ref, const char* property) {
        QDBusMessage get = QDBusMessage::createMethodCall(ref.service, ref.path.path(),
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QStringLiteral("org.a11y.atspi.Accessible") << QString::fromLatin1(property);
        const QDBusReply<QDBusVariant> reply = bus_->call(get);
        return reply.isValid() ? reply.value().variant().toString() : QString();
    }

    bool Showing(const CSpiRef& ref) {
        const QDBusMessage reply = bus_->call(QDBusMessage::createMethodCall(
            ref.service, ref.path.path(), "org.a11y.atspi.Accessible", "GetState"));
        if (reply.type() != QDBusMessage::ReplyMessage) return false;
        QList<uint> states;
        reply.arguments().at(0).value<QDBusArgument>() >> states;
        constexpr int kShowing = 25;  // ATSPI_STATE_SHOWING
        return !states.isEmpty() && (states[0] & (1u << kShowing)) != 0;
    }

    void WalkFrom(const CSpiRef& ref, int depth, std::vector<CSpiNode>* nodes) {
        if (depth > 20) return;
        nodes->push_back({ref.path.path().toStdString(), Text(ref, "Name").toStdString(),
                          Text(ref, "Description").toStdString()});
        const QDBusMessage reply = bus_->call(QDBusMessage::createMethodCall(
            ref.service, ref.path.path(), "org.a11y.atspi.Accessible", "GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage) return;
        QList<CSpiRef> children;
        reply.arguments().at(0).value<QDBusArgument>() >> children;
        for (const CSpiRef& child : children) {
            // Below the applications only what is on screen, as a reader presents it.
            if (depth == 0 || Showing(child)) WalkFrom(child, depth + 1, nodes);
        }
    }

    CChildProcess session_;
    std::string sessionAddress_;
    CChildProcess launcher_;
    QString address_;
    std::string signalPath_;  // of the signal the monitor is reporting
    std::unique_ptr<QDBusConnection> bus_;
    std::unique_ptr<CChildProcess> monitor_;
};

// The node called name (a folder with or without its closing '/'); null for none.
const CSpiNode* Named(const std::vector<CSpiNode>& nodes, const std::string& name) {
    const auto at = std::find_if(nodes.begin(), nodes.end(), [&](const CSpiNode& n) {
        return n.name == name || (name.back() == '/' && n.name + '/' == name);
    });
    return at == nodes.end() ? nullptr : &*at;
}

// The About page's rows are read as text; the program line says what it is, gives its text
// as description and tells each new step to the reader as a change of its value.
TEST_F(StationEndToEnd, AScreenReaderReadsTheAboutRowsAndHearsEachNewStep) {
    for (const char* tool : {kAtspiLauncher, kDbusDaemon, kDbusMonitor}) {
        if (!test::Exists(tool)) GTEST_SKIP() << "needs " << tool;
    }
    int argc = 1;
    char name[] = "station_screen_reader_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    qDBusRegisterMetaType<CSpiRef>();
    qDBusRegisterMetaType<QList<CSpiRef>>();
    CAccessibilityBus bus(runtime_.Dir());
    ASSERT_TRUE(bus.Connect());

    CChildProcess sim({kBin + "quorvel-sim", "--model", "9"});
    auto station = Station(sim.ReadLine(), {"DBUS_SESSION_BUS_ADDRESS=" + bus.SessionAddress(),
                                            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    ASSERT_FALSE(WaitForWindow(kTitle).empty());

    ClickBand(344 + 75, 14 + 22);  // About
    std::vector<CSpiNode> nodes;
    for (int tries = 0; tries < 50 && Named(nodes, "Run journal folder") == nullptr; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        nodes = bus.Walk();
    }
    const std::string folder = folder_.dir.Dir();
    for (const std::string& text :
         {std::string("Program folder"), folder, std::string("Traffic log folder"), folder + "log/",
          std::string("Run journal folder"), folder + "runs/", std::string("Settings file"),
          folder + "SoftParameter.ini", std::string("Components and licences")}) {
        EXPECT_NE(Named(nodes, text), nullptr) << text;
    }

    ClickBand(24 + 75, 14 + 22);  // Experiment
    CMagStepMng program;
    program.AppendStep({1.0f, 300, 40.0f, 0.0f, 1});
    program.AppendStep({600.0f, 400, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(folder + "two.proc"), 0);
    OpenMagProgram(folder + "two.proc");
    nodes = bus.Walk();
    const CSpiNode* line = Named(nodes, "Program progress");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->description.rfind("Predicted duration: ", 0), 0u) << line->description;
    EXPECT_EQ(Named(nodes, "Run journal folder"), nullptr) << "the About page is hidden";

    ClickPanel(636 + 87, 482 + 22);  // Run program
    const std::string path = line->path;
    EXPECT_TRUE(bus.WaitForChange("accessible-value", path, 20000)) << "step 1";
    EXPECT_TRUE(bus.WaitForChange("accessible-value", path, 20000)) << "step 2";
    nodes = bus.Walk();
    line = Named(nodes, "Program progress");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->description.rfind("step 2 of 2 · ", 0), 0u) << line->description;

    station->Signal(SIGTERM);
    EXPECT_EQ(station->Wait(30000), 0);
}

}  // namespace
}  // namespace quorvel
