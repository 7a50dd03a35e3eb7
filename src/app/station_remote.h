#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panels/remote_indicator.h"
#include "platform/station_settings.h"

namespace quorvel {

class CStationInstruments;
namespace remote {
class CInstrumentServer;
}

// The station's instruments served to lab automation while the settings say so: each
// connected instrument a server of its own (its own UUID and port), driving the same
// controller as its panel, so a run started remotely shows there as one started by hand.
// Lives on the window thread.
class CStationRemote {
public:
    CStationRemote(CStationInstruments& instruments, std::string configDir);
    ~CStationRemote();
    CStationRemote(const CStationRemote&) = delete;
    CStationRemote& operator=(const CStationRemote&) = delete;

    // Serves as settings say: on serves every connected instrument from settings.port on,
    // off (or a new port) ends what was served first.
    void Apply(const CRemoteSettings& settings);
    // While on: serves the instrument at index too (one connected later), on the next
    // port; an instrument served already, or not connected, is left as it is.
    void Serve(size_t index);
    // Ends the server of the instrument at index (one the operator forgot), which leaves
    // the lists; its port serves the next one.
    void Forget(size_t index);
    // Ends every server: calls waiting for the window thread are answered at once.
    void Stop();
    // Each instrument (its index) as "model (serial port)" with its server's port, or with
    // why it is not served; empty while off.
    struct CServed {
        std::string instrument;
        int port = 0;
        size_t index = 0;
    };
    struct CNotServed {
        std::string instrument;
        std::string reason;
        size_t index = 0;
    };
    const std::vector<CServed>& Served() const { return served_; }
    const std::vector<CNotServed>& Failed() const { return failed_; }
    // How the instrument at index is served now, for its panel.
    CRemoteShown Shown(size_t index) const;
    // Told on the window thread, with the instrument's index, after a client locked or
    // unlocked its server.
    void SetLockListener(std::function<void(size_t)> changed) {
        lockListener_ = std::move(changed);
    }

private:
    // The lowest port from the chosen one on that no server of this station holds.
    int FreePort() const;

    // A build without remote control keeps it unused.
    [[maybe_unused]] CStationInstruments& instruments_;
    const std::string configDir_;
    std::vector<std::unique_ptr<remote::CInstrumentServer>> servers_;
    std::vector<CServed> served_;
    std::vector<CNotServed> failed_;
    CRemoteSettings settings_;
    std::function<void(size_t)> lockListener_;
    // Lock news still queued for the window thread is dropped once this has gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace quorvel
