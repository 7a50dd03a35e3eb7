/*
 * Declares the gRPC callback service for the instrument-status feature. It has three unary getters
 * that describe the instrument and three subscriptions that follow its live state.
 */
#pragma once

#include "InstrumentStatus.grpc.pb.h"
#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace status = sila2::com::quorvel::mixing::instrumentstatus::v1;

// Which instrument this is, whether it answers and what runs on it.
class CInstrumentStatusService final : public status::InstrumentStatus::CallbackService {
public:
    // Borrows the server state, which must outlive the service.
    explicit CInstrumentStatusService(CServerState& server) : server_(server) {}

    // The getters take no parameters and always answer without error.
    grpc::ServerUnaryReactor* Get_Family(grpc::CallbackServerContext* context,
                                         const status::Get_Family_Parameters* request,
                                         status::Get_Family_Responses* response) override;
    grpc::ServerUnaryReactor* Get_Model(grpc::CallbackServerContext* context,
                                        const status::Get_Model_Parameters* request,
                                        status::Get_Model_Responses* response) override;
    grpc::ServerUnaryReactor* Get_Port(grpc::CallbackServerContext* context,
                                       const status::Get_Port_Parameters* request,
                                       status::Get_Port_Responses* response) override;
    // The subscriptions stream whether the instrument answers, the names of running functions, and
    // the auxiliary readings with their state.
    grpc::ServerWriteReactor<status::Subscribe_Answering_Responses>* Subscribe_Answering(
        grpc::CallbackServerContext* context,
        const status::Subscribe_Answering_Parameters* request) override;
    grpc::ServerWriteReactor<status::Subscribe_RunningFunctions_Responses>*
    Subscribe_RunningFunctions(
        grpc::CallbackServerContext* context,
        const status::Subscribe_RunningFunctions_Parameters* request) override;
    grpc::ServerWriteReactor<status::Subscribe_AuxiliaryReading_Responses>*
    Subscribe_AuxiliaryReading(
        grpc::CallbackServerContext* context,
        const status::Subscribe_AuxiliaryReading_Parameters* request) override;

private:
    // Gives access to the instrument whose description and state the handlers read.
    CServerState& server_;
};

}  // namespace quorvel::remote
