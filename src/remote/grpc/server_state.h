#pragma once

#include <grpcpp/grpcpp.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "remote/lock_state.h"
#include "remote/remote_instrument.h"
#include "remote/server_identity.h"

namespace quorvel::remote {

// What the services of one server share: its instrument, its lock and who it is.
class CServerState {
public:
    CServerState(CRemoteInstrument& instrument, CServerIdentity identity, std::string identityPath);

    CRemoteInstrument& Instrument() { return instrument_; }
    CLockState& Lock() { return lock_; }

    // Every feature the server implements, fully qualified.
    const std::vector<std::string>& Features() const { return features_; }
    bool Implements(const std::string& feature) const;

    CServerIdentity Identity() const;
    // Keeps the new name across restarts; 0, or -1 when it could not be written (it
    // holds until the server ends).
    int Rename(const std::string& name);
    // Told each new name, in the order of the renames (the announcement's records follow
    // it). Set before the server starts.
    void OnRenamed(std::function<void(const std::string&)> renamed) {
        renamed_ = std::move(renamed);
    }

    // A lock-protected call may go on (no error), given what its context brought.
    CRemoteError Admit(const grpc::CallbackServerContext& context);

private:
    CRemoteInstrument& instrument_;
    CLockState lock_;
    std::vector<std::string> features_;
    const std::string identityPath_;
    mutable std::mutex identityMutex_;
    CServerIdentity identity_;
    std::function<void(const std::string&)> renamed_;
};

// Answers a lock-protected command: admitted, it runs on the instrument's owner thread and
// the call finishes when it is done there; the gRPC thread never waits for it.
grpc::ServerUnaryReactor* AnswerOnOwner(grpc::CallbackServerContext* context, CServerState& server,
                                        CRemoteInstrument::CCommand command);

// A reactor that finishes at once with the error (or OK).
grpc::ServerUnaryReactor* AnswerNow(grpc::CallbackServerContext* context,
                                    const CRemoteError& error);

}  // namespace quorvel::remote
