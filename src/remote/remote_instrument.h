#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/control/instrument_controller.h"
#include "remote/observed_state.h"
#include "remote/remote_error.h"

namespace quorvel::remote {

// What a client may ask of one instrument, mapped onto its controller: the values are
// checked as the panel checks them, and every refusal becomes the error a client acts on,
// with the station's own text. The commands run on the controller's owner thread; Call
// takes them there from the server's threads.
class CRemoteInstrument {
public:
    // port: the serial port the instrument answers on, for the status.
    CRemoteInstrument(CInstrumentController& controller, COwnerThread& owner, std::string port);
    ~CRemoteInstrument();
    CRemoteInstrument(const CRemoteInstrument&) = delete;
    CRemoteInstrument& operator=(const CRemoteInstrument&) = delete;

    // Owner thread only.
    CRemoteError StartStirring(int64_t speed);
    CRemoteError StopStirring();
    CRemoteError StartHeating(double celsius, int64_t heatingMode);
    CRemoteError StopHeating();

    // Any thread: runs call on the owner thread, later, and hands its result to done there.
    // A call that comes after the instrument was closed gets an undefined error at once.
    using CCommand = std::function<CRemoteError(CRemoteInstrument&)>;
    void Call(CCommand call, std::function<void(const CRemoteError&)> done);

    // Any thread: fixed when the server starts.
    const std::string& FamilyName() const { return family_; }
    const std::string& ModelName() const { return model_; }
    const std::string& Port() const { return port_; }
    bool HasStirring() const { return hasStirring_; }
    bool HasHotPlate() const { return hasHotPlate_; }
    // The features this instrument offers beyond the server's own, fully qualified.
    std::vector<std::string> InstrumentFeatures() const;
    CObservedState& State() { return state_; }

private:
    CRemoteError StartFunction(CRunKind kind, const CRunRequest& request,
                               const std::string& parameter);
    CRemoteError StopFunction(CRunKind kind);
    std::string FeatureOf(CRunKind kind) const;

    CInstrumentController& controller_;
    COwnerThread& owner_;
    const std::string port_;
    const std::string family_;
    const std::string model_;
    const bool hasStirring_;
    const bool hasHotPlate_;
    CObservedState state_;
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvel::remote
