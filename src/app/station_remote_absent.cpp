#include "app/station_remote.h"

namespace quorvel {

namespace remote {
class CInstrumentServer {};
}  // namespace remote

// A build without gRPC (the sanitizer builds) serves nothing and says so.
CStationRemote::CStationRemote(CStationInstruments& instruments, std::string configDir)
    : instruments_(instruments), configDir_(std::move(configDir)) {}

CStationRemote::~CStationRemote() = default;

void CStationRemote::Stop() {
    failed_.clear();
}

void CStationRemote::Apply(const CRemoteSettings& settings) {
    Stop();
    settings_ = settings;
    if (settings.on) failed_.push_back({"", "this build of the station has no remote control"});
}

void CStationRemote::Serve(size_t /*index*/) {}

void CStationRemote::Forget(size_t /*index*/) {}

CRemoteShown CStationRemote::Shown(size_t /*index*/) const {
    return {};
}

}  // namespace quorvel
