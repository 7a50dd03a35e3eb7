/*
 * Declares the gRPC callback service for the cancel-controller feature. It holds only a reference
 * to the server state it is given.
 */
#pragma once

#include "CancelController.grpc.pb.h"
#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace cancelcontroller = sila2::org::silastandard::core::commands::cancelcontroller::v1;

// Cancels the programs and countdowns clients started; lock-protected as every command.
class CCancelControllerService final : public cancelcontroller::CancelController::CallbackService {
public:
    // The server state is borrowed and must outlive the service.
    explicit CCancelControllerService(CServerState& server) : server_(server) {}

    grpc::ServerUnaryReactor* CancelCommand(
        grpc::CallbackServerContext* context,
        const cancelcontroller::CancelCommand_Parameters* request,
        cancelcontroller::CancelCommand_Responses* response) override;
    grpc::ServerUnaryReactor* CancelAll(grpc::CallbackServerContext* context,
                                        const cancelcontroller::CancelAll_Parameters* request,
                                        cancelcontroller::CancelAll_Responses* response) override;

private:
    CServerState& server_;
};

}  // namespace quorvel::remote
