/*
 * Runs one gRPC instrument server for each connected instrument, on the window thread. servers_
 * owns the servers and is matched to controllers by address, while served_ and failed_ carry each
 * controller's index with its port or its reason. Apply tears everything down and serves every
 * controller again, Serve and Forget add or drop one, and Stop shuts all of them down with a grace
 * period. Lock changes from server threads reach the lock listener only through the owner's posted
 * queue, guarded by a weak pointer to alive_.
 */
#include "app/station_remote.h"

#include <unistd.h>

#include <algorithm>

#include "device/frame_com_proc.h"
#include "engine/control/alarm_settings.h"
#include "panels/station_instruments.h"
#include "platform/clock.h"
#include "platform/remembered_settings.h"
#include "remote/grpc/instrument_server.h"

namespace quorvel {

namespace {

// How long a command under way on another thread may take when the servers stop.
constexpr int kShutdownGraceMs = 2000;

// Names a client may use to reach this machine: the loopback names, plus the host name when
// gethostname gives one. The buffer is zeroed and passed one byte short, so a cut name still ends
// in a zero.
std::vector<std::string> Hosts() {
    std::vector<std::string> hosts = {"localhost", "127.0.0.1", "::1"};
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0 && name[0] != '\0') hosts.emplace_back(name);
    return hosts;
}

}  // namespace

CStationRemote::CStationRemote(CStationInstruments& instruments, std::string configDir)
    : instruments_(instruments), configDir_(std::move(configDir)) {}

CStationRemote::~CStationRemote() {
    Stop();
}

// Each server gets up to kShutdownGraceMs to finish a command under way before the lists are
// cleared.
void CStationRemote::Stop() {
    for (const auto& server : servers_)
        server->Shutdown(kShutdownGraceMs);
    servers_.clear();
    served_.clear();
    failed_.clear();
}

// Everything stops first, so turning off or changing the port leaves no old server running; while
// off, Serve returns at once.
void CStationRemote::Apply(const CRemoteSettings& settings) {
    Stop();
    settings_ = settings;
    for (size_t i = 0; i < instruments_.Controllers().size(); ++i)
        Serve(i);
}

// Matches servers by controller address rather than by index, and shuts the match down inside
// erase_if before it is destroyed; an index out of range does nothing.
void CStationRemote::Forget(size_t index) {
    if (index >= instruments_.Controllers().size()) return;
    const CInstrumentController* controller = instruments_.Controllers()[index].get();
    std::erase_if(servers_, [controller](const auto& server) {
        if (&server->Instrument().Controller() != controller) return false;
        server->Shutdown(kShutdownGraceMs);
        return true;
    });
    std::erase_if(served_, [index](const CServed& s) { return s.index == index; });
    std::erase_if(failed_, [index](const CNotServed& f) { return f.index == index; });
}

// Searches upward from the chosen port past every port in served_; e.g. with 50052 chosen and
// 50052 and 50053 served, it gives 50054. Failed entries hold no port, so they are not counted.
int CStationRemote::FreePort() const {
    int port = settings_.port;
    while (std::any_of(served_.begin(), served_.end(),
                       [port](const CServed& s) { return s.port == port; }))
        ++port;
    return port;
}

// Servers take the ports from the chosen one on, one each.
void CStationRemote::Serve(size_t index) {
    // Nothing is done while off, for an index out of range, for an instrument without an open
    // port, or for a controller that already has a server, so serving the same instrument again
    // adds nothing.
    if (!settings_.on || index >= instruments_.Controllers().size()) return;
    CInstrumentController& controller = *instruments_.Controllers()[index];
    const CFrameComProc& channel = controller.Family().Channel();
    if (!channel.IsPortOpen()) return;
    for (const auto& served : servers_) {
        if (&served->Instrument().Controller() == &controller) return;
    }
    remote::CServeSettings serve;
    serve.folder = configDir_ + "sila";
    serve.hosts = Hosts();
    const int port = FreePort();
    const std::string name = controller.Family().ModelName() + " (" + channel.portName + ")";
    // The server is keyed by the port's stable path when there is one, otherwise by the port name.
    const std::string key = channel.StablePath().empty() ? channel.portName : channel.StablePath();
    auto server = std::make_unique<remote::CInstrumentServer>(controller, instruments_.Owner(),
                                                              channel.portName, key);
    // Alarm thresholds are kept in the settings file, under this instrument's alarm section.
    server->Instrument().Alarms().KeepThresholdsIn(
        configDir_ + std::string(kSettingsFileName),
        instruments_.AlarmSection(static_cast<int>(index)));
    serve.listen.port = port;
    std::string complaint;
    // A port beyond 65535 is not tried. A failure without a complaint reads "no port left", and
    // the failed server is destroyed on return without ever entering servers_.
    if (port > 65535 || server->Start(serve, &complaint) != 0) {
        failed_.push_back({name, complaint.empty() ? "no port left" : complaint, index});
        return;
    }
    // The lock changes on gRPC threads, which hand the news on and never wait for it.
    server->Lock()->SetChangeListener(
        [this, &owner = instruments_.Owner(), alive = std::weak_ptr<int>(alive_), index] {
            owner.Post([this, alive, index] {
                if (!alive.expired() && lockListener_) lockListener_(index);
            });
        });
    // The port recorded is the one the server reports after Start.
    served_.push_back({name, server->Port(), index});
    servers_.push_back(std::move(server));
}

// Finds the instrument's server by controller address and reports its port and lock; no server, or
// an index out of range, gives a default CRemoteShown. E.g. 1001 ms left gives (1001 + 999) / 1000
// = 2 seconds, and a negative time passes on as -1.
CRemoteShown CStationRemote::Shown(size_t index) const {
    if (index >= instruments_.Controllers().size()) return {};
    const CInstrumentController* controller = instruments_.Controllers()[index].get();
    for (const auto& server : servers_) {
        if (&server->Instrument().Controller() != controller) continue;
        const remote::CLockState::CView lock = server->Lock()->View(MonotonicMs());
        // A lock with time left under a second still shows a second.
        const int64_t secondsLeft = lock.msLeft < 0 ? -1 : (lock.msLeft + 999) / 1000;
        return {server->Port(), lock.locked, secondsLeft};
    }
    return {};
}

}  // namespace quorvel
