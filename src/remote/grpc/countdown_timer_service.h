/*
 * Declares the gRPC callback service for the countdown-timer feature. Its four handlers follow the
 * observable-command pattern of start, info, intermediate and result, tied together by one
 * execution UUID.
 */
#pragma once

#include "CountdownTimer.grpc.pb.h"
#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace countdowntimer = sila2::com::quorvel::mixing::countdowntimer::v1;
namespace framework = sila2::org::silastandard;

// The instrument's countdown timer as an observable command: started, followed (status
// and time left) and its result.
class CCountdownTimerService final : public countdowntimer::CountdownTimer::CallbackService {
public:
    // Borrows the server state, which must outlive the service.
    explicit CCountdownTimerService(CServerState& server) : server_(server) {}

    grpc::ServerUnaryReactor* RunTimer(grpc::CallbackServerContext* context,
                                       const countdowntimer::RunTimer_Parameters* request,
                                       framework::CommandConfirmation* response) override;
    grpc::ServerWriteReactor<framework::ExecutionInfo>* RunTimer_Info(
        grpc::CallbackServerContext* context,
        const framework::CommandExecutionUUID* request) override;
    // The intermediate responses carry the seconds the timer has left.
    grpc::ServerWriteReactor<countdowntimer::RunTimer_IntermediateResponses>* RunTimer_Intermediate(
        grpc::CallbackServerContext* context,
        const framework::CommandExecutionUUID* request) override;
    grpc::ServerUnaryReactor* RunTimer_Result(
        grpc::CallbackServerContext* context, const framework::CommandExecutionUUID* request,
        countdowntimer::RunTimer_Responses* response) override;

private:
    CServerState& server_;
};

}  // namespace quorvel::remote
