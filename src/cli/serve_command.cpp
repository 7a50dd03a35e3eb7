/*
 * Carries out 'serve'. The options are read into a plan. Each instrument, either named with
 * --instrument or found by scanning, is connected and its model identified or applied. Its alarm
 * thresholds are loaded from its own settings section, and a remote server for it is started on
 * its own listening port. One CTaskQueue is the owner thread of every CRunInstrument and of every
 * server, and RunServe runs that queue on the main thread until a stop signal comes or serving
 * fails. Shutdown then stops each server before stopping its instrument's running functions.
 */
#include "cli/serve_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "cli/connect_instrument.h"
#include "cli/instrument_alarms.h"
#include "cli/run_command.h"
#include "cli/run_instrument.h"
#include "engine/control/alarm_settings.h"
#include "engine/control/task_queue.h"
#include "platform/file_places.h"
#include "platform/instrument_choices.h"
#include "platform/remembered_settings.h"
#include "platform/serial_port_list.h"
#include "remote/grpc/instrument_server.h"

namespace quorvel::cli {

const CCliGrammar kServeGrammar{{"--port", "--bind", "--instrument", "--family", "--model",
                                 "--certificate", "--key", "--lang", "--folder"},
                                {"--help", "--insecure"}};
const char kServeHelp[] =
    R"(Usage: quorvel-cli serve [--port N] [--bind ADDRESS] [--instrument PORT ...]
                         [--family magnetic|overhead] [--model N]
                         [--certificate FILE --key FILE] [--insecure] [--folder FOLDER]
                         [--lang zh|en]

Serves instruments for remote control by lab automation (SiLA 2 over gRPC) until SIGTERM
or Ctrl-C. Each instrument is a server of its own, with its own UUID (kept across
restarts) and port: the first listens on --port (default 50052), the next on the port
after it, and so on (--port 0: each on a free port). --instrument names an instrument's
serial port and may be given several times; without it the ports of 'quorvel-cli ports'
are scanned as the station scans them and every instrument that answers is served, in
the order of that list (a magnetic stirrer that does not report its model is left out
unless --model is given; with --family overhead each answering port is served as that
model). --bind: the address to listen on (default 0.0.0.0, every IPv4 address).

A client finds what each server offers in its SiLAService feature: LockController (a
client that holds the lock is the only one whose commands are taken), and where the model
has them Stirring (start at a speed, stop, actual speed), HotPlate (start at a
temperature and heating mode, stop, actual temperature), StepProgram (run a list of steps
as an observable command that reports step, cycle, phase, time left and predicted end;
stop it, motor and heater off), Recording (start, stop, the latest sample, the sample
count, and GetRunData: the run data of the current or last run, at most 1000 samples a
call from the index asked for, with the total), InstrumentStatus (family, model, port,
whether it answers, the running functions, an overhead stirrer's auxiliary reading),
AuxiliaryReading (an overhead stirrer with the reading: start it, stop it, whether it is
taken) and RunAlarms (the alarms not acknowledged yet, observable; acknowledge one by its id; read
and set the alarm thresholds). Each instrument's thresholds are read from and set in its
own section of SoftParameter.ini, whatever the order it is served in: the section the
station keeps for it where the station remembers an instrument of that family on its port
([Alarms] for the first magnetic stirrer, [Alarms 2] for the first overhead stirrer,
[Alarms MagnetStir2], ...), else [Alarms PORT] after its stable port name. A value
outside the model's range is refused as a validation error with the station's message; a
start while the function runs, or that the instrument did not take, is a defined error.

CountdownTimer, where the model has a timer, runs the timer as an observable command
(RunTimer: a duration in seconds, whole minutes; the time left as it counts down), and
CancelController cancels a running program or countdown by its execution UUID
(CancelCommand) or all of them (CancelAll): stopped as the stop button stops them, their
result is the Cancelled error.

Connections are encrypted (TLS). At the first start each server makes a self-signed
certificate with its UUID in it; certificate and key (readable by you alone) are kept in
the folder "sila" of the settings folder (or --folder) as NAME.crt and NAME.key, and a
client trusts that certificate. --certificate and --key name a certificate and key of your
own instead. --insecure serves plaintext, and only on a loopback address
(--bind 127.0.0.1).
Each server announces itself by mDNS as UUID._sila._tcp (with its certificate in the
TXT records) through the Avahi daemon. Without the daemon it works all the same, clients
connect by address and port, and the announcement follows once the daemon runs (also
after the daemon restarts).

The tool prints two lines per server when it listens:
  serving PORT at ADDRESS:N uuid=UUID certificate=FILE
  discovery PORT: announced by mDNS as UUID._sila._tcp
(or "waiting for the Avahi daemon, then announced by mDNS as ...", or "off: why").
On SIGTERM it stops taking calls, stops every running function as the station does, and
exits with status 0.

Exit status: 0 stopped by a signal, 1 no instrument, 2 bad arguments, 3 no log folder,
8 a server could not listen.
)";

namespace {

// The status for an instrument whose server could not listen, or that has no listening port left.
constexpr int kExitNotServing = 8;
// The time, in milliseconds, each server's Shutdown is given (3 s).
constexpr int kShutdownGraceMs = 3000;

// An instrument served: its controller and its server.
struct CServed {
    // The instrument is declared before the server, so when a CServed is destroyed the server goes
    // first and the controller it was built over goes after it.
    std::unique_ptr<CRunInstrument> instrument;
    std::unique_ptr<remote::CInstrumentServer> server;
};

struct CServePlan {
    // The option values checked and combined; the defaults of settings hold wherever an option is
    // absent.
    std::vector<std::string> ports;  // empty: scan
    bool overhead = false;
    long model = -1;
    remote::CServeSettings settings;
};

std::string HostName() {
    char name[256] = {};
    // The buffer starts zeroed and one byte is held back, so the name stays terminated even if it
    // is cut short. A failure gives an empty name, and then no host name is added.
    return gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

// Empty when the options are fine.
std::string ReadPlan(const CCliArgs& args, CServePlan* plan) {
    remote::CListenOptions& listen = plan->settings.listen;
    // Starts from the settings' default port, so an absent --port keeps it.
    long port = listen.port;
    if (args.values.count("--port") != 0 &&
        !ParseWholeNumber(args.Value("--port"), 0, 65535, &port))
        return "--port takes a port number from 0 to 65535";
    listen.port = static_cast<int>(port);
    listen.address = args.Value("--bind", listen.address);
    listen.insecure = args.Has("--insecure");
    // The check uses the address after --bind has been applied, so an --insecure run with the
    // default address is refused.
    if (listen.insecure && !remote::IsLoopbackAddress(listen.address))
        return "--insecure is only allowed with a loopback address (--bind 127.0.0.1)";
    const std::string family = args.Value("--family", "magnetic");
    plan->overhead = family == "overhead";
    if (!plan->overhead && family != "magnetic")
        return "unknown family '" + family + "' (magnetic or overhead)";
    // The model range depends on the family: 0 to 5 for overhead, 0 to 11 for magnetic.
    const long maxModel = plan->overhead ? 5 : 11;
    if (args.values.count("--model") != 0 &&
        !ParseWholeNumber(args.Value("--model"), 0, maxModel, &plan->model)) {
        return "--model takes a model index from 0 to " + std::to_string(maxModel);
    }
    // A magnetic stirrer can report its model later in ConnectOne; an overhead stirrer must have
    // it given here.
    if (plan->overhead && plan->model < 0)
        return "overhead stirrers cannot identify themselves: give --model 0..5";
    const std::string lang = args.Value("--lang");
    if (!lang.empty() && lang != "zh" && lang != "en") return "--lang takes zh or en";
    const std::string cert = args.Value("--certificate");
    const std::string key = args.Value("--key");
    // Giving exactly one of the two is refused.
    if (cert.empty() != key.empty()) return "--certificate and --key go together";
    if (!cert.empty()) {
        if (listen.insecure) return "--insecure takes no certificate";
        if (remote::ReadCertificate(cert, key, &listen.tls) != 0)
            return "cannot read the certificate " + cert + " with its key " + key +
                   " (both PEM, the key belonging to the certificate)";
    }
    const auto listed = args.lists.find("--instrument");
    // Every --instrument value is kept, in the order given.
    if (listed != args.lists.end()) plan->ports = listed->second;
    // The servers take consecutive ports starting at --port. For example, --port 65534 with three
    // instruments would need 65536, so it is refused. With --port 0 the sum stays below 65536 for
    // any count that could fit.
    if (plan->ports.size() > 1 && listen.port + plan->ports.size() - 1 > 65535)
        return "not enough ports after --port for every instrument";
    // By default the folder is "sila" in the settings folder.
    plan->settings.folder = args.Value("--folder", FilePlaces().configDir + "sila");
    // The names the server can be reached by: the loopback names, the machine's name, and the bind
    // address when it is a specific one.
    plan->settings.hosts = {"localhost", "127.0.0.1", "::1"};
    if (const std::string host = HostName(); !host.empty()) plan->settings.hosts.push_back(host);
    // Wildcard bind addresses are not names to reach the server by, so they are not added.
    if (listen.address != "0.0.0.0" && listen.address != "::")
        plan->settings.hosts.push_back(listen.address);
    return {};
}

// Connects the instrument on the port and identifies it; an exit status.
int ConnectOne(const CServePlan& plan, const std::string& port, CTaskQueue& queue,
               CServed* served) {
    // The instrument goes into served before connecting, so a failed attempt leaves it with the
    // caller, to be shut down or thrown away.
    served->instrument = std::make_unique<CRunInstrument>(plan.overhead, queue);
    CRunInstrument& instrument = *served->instrument;
    if (const int rc = ConnectInstrument(instrument.Channel(), port); rc != kExitOk) return rc;
    // A model the magnetic stirrer does not report, with none given, counts as no instrument;
    // ApplyModel has already said why on stderr.
    return instrument.ApplyModel(static_cast<int>(plan.model)) ? kExitOk : kExitNoInstrument;
}

// The listening port of the index-th instrument; -1 past the last port number.
int ListenPortOf(const CServePlan& plan, size_t index) {
    const int first = plan.settings.listen.port;
    // With --port 0, every server gets port 0, that is, a free port of the system's choosing.
    if (first == 0) return 0;
    const size_t port = static_cast<size_t>(first) + index;
    // The index is added to the first port; for example, a first port of 50052 and index 2 give
    // 50054.
    return port > 65535 ? -1 : static_cast<int>(port);
}

// Serves a connected instrument; an exit status.
// index: the instrument's place among those served, which picks its listening port; its
// alarm thresholds go with its port, as its identity does.
int ServeOne(const CServePlan& plan, size_t index, CTaskQueue& queue, CServed* served) {
    CRunInstrument& instrument = *served->instrument;
    const CFrameComProc& channel = instrument.Channel();
    const int listenPort = ListenPortOf(plan, index);
    // A named list was checked in ReadPlan, so only a scan that finds more instruments than ports
    // remain gets here.
    if (listenPort < 0) {
        std::fprintf(stderr, "quorvel-cli serve: %s: no port left after --port for it\n",
                     channel.portName.c_str());
        return kExitNotServing;
    }
    const std::string key = InstrumentKey(channel);
    const std::string settingsPath = FilePlaces().configDir + std::string(kSettingsFileName);
    // The section follows the channel and the family. The thresholds are set on the controller
    // before the server is built, so the server starts with them.
    const std::string alarms = InstrumentAlarmSection(channel, !plan.overhead);
    instrument.Controller().SetAlarmThresholds(ReadAlarmThresholds(settingsPath, alarms));
    served->server = std::make_unique<remote::CInstrumentServer>(instrument.Controller(), queue,
                                                                 channel.portName, key);
    // Thresholds a client sets are written back to the same file and section they were read from.
    served->server->Instrument().Alarms().KeepThresholdsIn(settingsPath, alarms);
    // Each server gets a copy of the shared settings, with its own port put in.
    remote::CServeSettings settings = plan.settings;
    settings.listen.port = listenPort;
    std::string complaint;
    if (served->server->Start(settings, &complaint) != 0) {
        std::fprintf(stderr, "quorvel-cli serve: %s: %s\n", channel.portName.c_str(),
                     complaint.c_str());
        return kExitNotServing;
    }
    const std::string& made = served->server->MadeCertificatePath();
    std::printf("serving %s at %s uuid=%s certificate=%s\n", channel.portName.c_str(),
                remote::ListenTarget(settings.listen.address, served->server->Port()).c_str(),
                served->server->Identity().uuid.c_str(),
                settings.listen.insecure ? "none" : (made.empty() ? "own" : made.c_str()));
    std::printf("discovery %s: %s\n", channel.portName.c_str(),
                served->server->Discovery().c_str());
    // Flushed so that a process reading stdout sees both lines as soon as the server listens.
    std::fflush(stdout);
    return kExitOk;
}

// The named ports, each connected and served in turn; an exit status.
int ServeNamed(const CServePlan& plan, CTaskQueue& queue, std::vector<CServed>* served) {
    // Index i picks the i-th listening port. The first failure returns at once, and the
    // instruments and servers already started stay in served for ShutDown.
    for (size_t i = 0; i < plan.ports.size(); ++i) {
        // The slot is added before connecting, so a partly set up instrument also goes through
        // ShutDown.
        served->emplace_back();
        if (const int rc = ConnectOne(plan, plan.ports[i], queue, &served->back()); rc != kExitOk)
            return rc;
        if (const int rc = ServeOne(plan, i, queue, &served->back()); rc != kExitOk) return rc;
    }
    return kExitOk;
}

// Every instrument that answers on the scanned ports, as the station finds them: a port
// whose device is served already is left alone, and so is a magnetic stirrer that does not
// say its model when none was given. An exit status.
int ServeFound(const CServePlan& plan, CTaskQueue& queue, std::vector<CServed>* served) {
    std::vector<std::string> devices;
    for (const std::string& port : ListSerialPorts()) {
        // Two names for the same device are served once: the first name in the list wins.
        const std::string device = SerialDeviceOf(port);
        if (std::find(devices.begin(), devices.end(), device) != devices.end()) continue;
        CServed found;
        const int rc = ConnectOne(plan, port, queue, &found);
        // A failure to open the traffic log ends the scan; any other failure just skips the port,
        // and the partly built instrument is discarded with found.
        if (rc == kExitLogFailed) return rc;
        if (rc != kExitOk) continue;
        // A device is remembered only once it has connected, so a later name for a device that
        // failed here is still tried.
        devices.push_back(device);
        // The instrument is moved to its final place before ServeOne builds the server over it.
        // The index counts served instruments, not scanned ports, so listening ports follow each
        // other with no gaps.
        served->push_back(std::move(found));
        if (const int started = ServeOne(plan, served->size() - 1, queue, &served->back());
            started != kExitOk)
            return started;
    }
    if (!served->empty()) return kExitOk;
    std::fprintf(stderr, "quorvel-cli serve: no instrument answered on any serial port\n");
    return kExitNoInstrument;
}

// Calls that wait for this thread are answered by the shutdown; then every function that
// still runs is stopped as the station stops it.
void ShutDown(std::vector<CServed>& served) {
    // For each instrument, the server is shut down with its grace time and destroyed before the
    // controller stops what still runs; an instrument that never got a server is still stopped.
    for (CServed& s : served) {
        if (s.server) s.server->Shutdown(kShutdownGraceMs);
        s.server.reset();
        if (s.instrument) s.instrument->Controller().StopEverything();
    }
}

}  // namespace

int RunServe(const CCliArgs& args) {
    // 'serve' takes only options.
    if (!args.positional.empty()) {
        std::fprintf(stderr, "quorvel-cli serve: unexpected argument '%s'\n",
                     args.positional[0].c_str());
        return kExitUsage;
    }
    CServePlan plan;
    if (const std::string error = ReadPlan(args, &plan); !error.empty()) {
        std::fprintf(stderr, "quorvel-cli serve: %s\n", error.c_str());
        return kExitUsage;
    }
    // The language is chosen only after the plan has been found valid.
    ChooseLanguage(args);
    // The stop signals are caught before any instrument is connected; the count is read on each
    // turn of the loop below.
    const std::atomic<int>& signals = CatchStopSignals();
    CTaskQueue queue;
    std::vector<CServed> served;
    int status =
        plan.ports.empty() ? ServeFound(plan, queue, &served) : ServeNamed(plan, queue, &served);
    // Only reached with every server started. RunNext waits up to 200 ms each turn, so a signal is
    // seen within about that time once no task is running. A failed start skips the loop and goes
    // straight to ShutDown.
    while (status == kExitOk && signals.load() == 0)
        queue.RunNext(200);
    ShutDown(served);
    // The status of serving: 0 when the servers ran until a signal, otherwise the status of the
    // first failure.
    return status;
}

}  // namespace quorvel::cli
