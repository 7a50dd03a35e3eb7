/*
 * Declares the gRPC service for the stirring feature: two unary commands and two observable
 * properties, all bound to the shared CServerState.
 */
#pragma once

#include "Stirring.grpc.pb.h"
#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace stirring = sila2::com::quorvel::mixing::stirring::v1;

// The motor: start at a speed, stop, and the speed it turns at.
class CStirringService final : public stirring::Stirring::CallbackService {
public:
    // Holds the state by reference, so the state must outlive the service.
    explicit CStirringService(CServerState& server) : server_(server) {}

    // StartStirring needs the Speed parameter; StopStirring takes none.
    grpc::ServerUnaryReactor* StartStirring(grpc::CallbackServerContext* context,
                                            const stirring::StartStirring_Parameters* request,
                                            stirring::StartStirring_Responses* response) override;
    grpc::ServerUnaryReactor* StopStirring(grpc::CallbackServerContext* context,
                                           const stirring::StopStirring_Parameters* request,
                                           stirring::StopStirring_Responses* response) override;
    // The Subscribe_ calls return write reactors that send the property as a stream rather than as
    // one reply.
    grpc::ServerWriteReactor<stirring::Subscribe_ActualSpeed_Responses>* Subscribe_ActualSpeed(
        grpc::CallbackServerContext* context,
        const stirring::Subscribe_ActualSpeed_Parameters* request) override;
    grpc::ServerWriteReactor<stirring::Subscribe_IsStirring_Responses>* Subscribe_IsStirring(
        grpc::CallbackServerContext* context,
        const stirring::Subscribe_IsStirring_Parameters* request) override;

private:
    CServerState& server_;
};

}  // namespace quorvel::remote
