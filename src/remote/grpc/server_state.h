#pragma once

#include <grpcpp/grpcpp.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "remote/grpc/sila_status.h"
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

// A call whose answer carries a value found on the instrument's owner thread. The value
// goes into the response only in the answer that finishes the call: a closing server
// answers waiting calls at once, and gRPC may free the response before the owner thread
// gets to the call.
template <class Value>
struct COwnerCall {
    std::function<CRemoteError(CRemoteInstrument&, Value*)> find;
    std::function<void(const Value&)> fill;
};

template <class Value>
grpc::ServerUnaryReactor* AnswerWithValue(grpc::CallbackServerContext* context,
                                          CRemoteInstrument& instrument, COwnerCall<Value> call) {
    auto value = std::make_shared<Value>();
    grpc::ServerUnaryReactor* reactor = context->DefaultReactor();
    instrument.Call(
        [find = std::move(call.find), value](CRemoteInstrument& i) { return find(i, value.get()); },
        [reactor, value, fill = std::move(call.fill)](const CRemoteError& error) {
            if (!error.Failed()) fill(*value);
            reactor->Finish(StatusOf(error));
        });
    return reactor;
}

// A lock-protected command whose answer carries a value, as AnswerOnOwner and
// AnswerWithValue.
template <class Value>
grpc::ServerUnaryReactor* AnswerOnOwner(grpc::CallbackServerContext* context, CServerState& server,
                                        COwnerCall<Value> call) {
    if (const CRemoteError refused = server.Admit(*context); refused.Failed())
        return AnswerNow(context, refused);
    return AnswerWithValue(context, server.Instrument(), std::move(call));
}

}  // namespace quorvel::remote
