/*
 * Declares the callback-API gRPC service for the SiLA core feature. gRPC calls each override with
 * the call's context, the decoded request and a response to fill, and the override returns the
 * reactor that finishes the call. The service keeps no state of its own: every answer is read
 * from, or written to, the CServerState it is given.
 */
#pragma once

#include "SiLAService.grpc.pb.h"
#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace silaservice = sila2::org::silastandard::core::silaservice::v1;

// Who the server is and what it implements; every server has it.
class CSiLAServiceService final : public silaservice::SiLAService::CallbackService {
public:
    // The state is held by reference and must outlive the service. In CSilaServer, state_ is
    // declared before the services, so it is built before them and destroyed after them.
    explicit CSiLAServiceService(CServerState& server) : server_(server) {}

    grpc::ServerUnaryReactor* GetFeatureDefinition(
        grpc::CallbackServerContext* context,
        const silaservice::GetFeatureDefinition_Parameters* request,
        silaservice::GetFeatureDefinition_Responses* response) override;
    // The one call here that changes the server; all the others only read.
    grpc::ServerUnaryReactor* SetServerName(
        grpc::CallbackServerContext* context, const silaservice::SetServerName_Parameters* request,
        silaservice::SetServerName_Responses* response) override;
    grpc::ServerUnaryReactor* Get_ServerName(
        grpc::CallbackServerContext* context, const silaservice::Get_ServerName_Parameters* request,
        silaservice::Get_ServerName_Responses* response) override;
    grpc::ServerUnaryReactor* Get_ServerType(
        grpc::CallbackServerContext* context, const silaservice::Get_ServerType_Parameters* request,
        silaservice::Get_ServerType_Responses* response) override;
    grpc::ServerUnaryReactor* Get_ServerUUID(
        grpc::CallbackServerContext* context, const silaservice::Get_ServerUUID_Parameters* request,
        silaservice::Get_ServerUUID_Responses* response) override;
    grpc::ServerUnaryReactor* Get_ServerDescription(
        grpc::CallbackServerContext* context,
        const silaservice::Get_ServerDescription_Parameters* request,
        silaservice::Get_ServerDescription_Responses* response) override;
    grpc::ServerUnaryReactor* Get_ServerVersion(
        grpc::CallbackServerContext* context,
        const silaservice::Get_ServerVersion_Parameters* request,
        silaservice::Get_ServerVersion_Responses* response) override;
    grpc::ServerUnaryReactor* Get_ServerVendorURL(
        grpc::CallbackServerContext* context,
        const silaservice::Get_ServerVendorURL_Parameters* request,
        silaservice::Get_ServerVendorURL_Responses* response) override;
    // Lists the features from the same state that GetFeatureDefinition checks against.
    grpc::ServerUnaryReactor* Get_ImplementedFeatures(
        grpc::CallbackServerContext* context,
        const silaservice::Get_ImplementedFeatures_Parameters* request,
        silaservice::Get_ImplementedFeatures_Responses* response) override;

private:
    CServerState& server_;
};

}  // namespace quorvel::remote
