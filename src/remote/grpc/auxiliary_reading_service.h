/*
 * Declares the gRPC callback service for the auxiliary-reading feature: two unary commands and one
 * property subscription, all working through a borrowed server state.
 */
#pragma once

#include "AuxiliaryReading.grpc.pb.h"
#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace auxreading = sila2::com::quorvel::mixing::auxiliaryreading::v1;

// An overhead stirrer's auxiliary reading: start, stop, and whether it is taken.
class CAuxiliaryReadingService final : public auxreading::AuxiliaryReading::CallbackService {
public:
    // Keeps only a reference, so the CServerState must outlive the service.
    explicit CAuxiliaryReadingService(CServerState& server) : server_(server) {}

    grpc::ServerUnaryReactor* StartReading(grpc::CallbackServerContext* context,
                                           const auxreading::StartReading_Parameters* request,
                                           auxreading::StartReading_Responses* response) override;
    grpc::ServerUnaryReactor* StopReading(grpc::CallbackServerContext* context,
                                          const auxreading::StopReading_Parameters* request,
                                          auxreading::StopReading_Responses* response) override;
    grpc::ServerWriteReactor<auxreading::Subscribe_IsReading_Responses>* Subscribe_IsReading(
        grpc::CallbackServerContext* context,
        const auxreading::Subscribe_IsReading_Parameters* request) override;

private:
    // Gives the handlers the instrument and the owner thread that AnswerOnOwner needs.
    CServerState& server_;
};

}  // namespace quorvel::remote
