/*
 * Declares the gRPC service for the lock controller feature; its four handlers share the lock and
 * the instrument through one CServerState reference.
 */
#pragma once

#include "LockController.grpc.pb.h"
#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace lockcontroller = sila2::org::silastandard::core::lockcontroller::v1;

// Lets one client hold the server: the instrument's commands then need its identifier.
class CLockControllerService final : public lockcontroller::LockController::CallbackService {
public:
    // Keeps only a reference, so the CServerState must outlive the service; the server holds both
    // as members.
    explicit CLockControllerService(CServerState& server) : server_(server) {}

    grpc::ServerUnaryReactor* LockServer(grpc::CallbackServerContext* context,
                                         const lockcontroller::LockServer_Parameters* request,
                                         lockcontroller::LockServer_Responses* response) override;
    grpc::ServerUnaryReactor* UnlockServer(
        grpc::CallbackServerContext* context,
        const lockcontroller::UnlockServer_Parameters* request,
        lockcontroller::UnlockServer_Responses* response) override;
    grpc::ServerUnaryReactor* Get_IsLocked(
        grpc::CallbackServerContext* context,
        const lockcontroller::Get_IsLocked_Parameters* request,
        lockcontroller::Get_IsLocked_Responses* response) override;
    grpc::ServerUnaryReactor* Get_FCPAffectedByMetadata_LockIdentifier(
        grpc::CallbackServerContext* context,
        const lockcontroller::Get_FCPAffectedByMetadata_LockIdentifier_Parameters* request,
        lockcontroller::Get_FCPAffectedByMetadata_LockIdentifier_Responses* response) override;

private:
    // Shared with the other services of the same server, so a lock taken here is the one Admit
    // checks for their commands.
    CServerState& server_;
};

}  // namespace quorvel::remote
