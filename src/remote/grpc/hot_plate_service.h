/*
 * Declares the gRPC callback service for the hot-plate feature: two unary commands for heating and
 * two property subscriptions for its state.
 */
#pragma once

#include "HotPlate.grpc.pb.h"
#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace hotplate = sila2::com::quorvel::heatingcooling::hotplate::v1;

// The heater: start at a temperature, stop, and the temperature the plate has.
class CHotPlateService final : public hotplate::HotPlate::CallbackService {
public:
    // Borrows the server state, which must outlive the service.
    explicit CHotPlateService(CServerState& server) : server_(server) {}

    // Needs both Temperature and HeatingMode; a missing one is refused before the instrument is
    // touched.
    grpc::ServerUnaryReactor* StartHeating(grpc::CallbackServerContext* context,
                                           const hotplate::StartHeating_Parameters* request,
                                           hotplate::StartHeating_Responses* response) override;
    grpc::ServerUnaryReactor* StopHeating(grpc::CallbackServerContext* context,
                                          const hotplate::StopHeating_Parameters* request,
                                          hotplate::StopHeating_Responses* response) override;
    grpc::ServerWriteReactor<hotplate::Subscribe_ActualTemperature_Responses>*
    Subscribe_ActualTemperature(
        grpc::CallbackServerContext* context,
        const hotplate::Subscribe_ActualTemperature_Parameters* request) override;
    grpc::ServerWriteReactor<hotplate::Subscribe_IsHeating_Responses>* Subscribe_IsHeating(
        grpc::CallbackServerContext* context,
        const hotplate::Subscribe_IsHeating_Parameters* request) override;

private:
    CServerState& server_;
};

}  // namespace quorvel::remote
