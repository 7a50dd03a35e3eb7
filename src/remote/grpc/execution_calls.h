#pragma once

#include <grpcpp/grpcpp.h>

#include <functional>
#include <tuple>

#include "SiLAFramework.pb.h"
#include "remote/grpc/property_stream.h"
#include "remote/grpc/server_state.h"
#include "remote/grpc/sila_status.h"
#include "remote/run_execution.h"

namespace quorvel::remote {

namespace framework = sila2::org::silastandard;

// What every observable command's service answers the same way: the status of its
// execution, the stream of its intermediate responses, and its result, each for the
// execution a client names.

// Starts an observable command on the owner thread (lock-protected); its confirmation
// carries the UUID that start gives the new execution.
grpc::ServerUnaryReactor* StartExecution(
    grpc::CallbackServerContext* context, CServerState& server,
    std::function<CRemoteError(CRemoteInstrument&, std::string* uuid)> start,
    framework::CommandConfirmation* response);

// A stream refused before it began.
template <class Response>
class CRefusedStream final : public grpc::ServerWriteReactor<Response> {
public:
    explicit CRefusedStream(const CRemoteError& error) { this->Finish(StatusOf(error)); }
    void OnDone() override { delete this; }
};

// No error when the client names the execution's UUID, the framework's error otherwise.
CRemoteError KnownExecution(const CWatchable<CExecutionState>& execution,
                            const framework::CommandExecutionUUID& id);

grpc::ServerWriteReactor<framework::ExecutionInfo>* ExecutionInfoStream(
    CWatchable<CExecutionState>& execution, const framework::CommandExecutionUUID& id);

bool ExecutionFinished(const CExecutionState& s);

template <class Responses, class Value>
grpc::ServerWriteReactor<Responses>* IntermediateStream(CWatchable<CExecutionState>& execution,
                                                        const framework::CommandExecutionUUID& id,
                                                        Value (*pick)(const CExecutionState&),
                                                        void (*fill)(const Value&, Responses*)) {
    if (const CRemoteError error = KnownExecution(execution, id); error.Failed())
        return new CRefusedStream<Responses>(error);
    return new CPropertyStream<Responses, Value, CExecutionState>(execution, pick, fill,
                                                                  ExecutionFinished);
}

// The result of a finished execution through fill, or its error.
grpc::ServerUnaryReactor* ExecutionResult(grpc::CallbackServerContext* context,
                                          const CWatchable<CExecutionState>& execution,
                                          const framework::CommandExecutionUUID& id,
                                          const std::function<void(const CExecutionState&)>& fill);

}  // namespace quorvel::remote
