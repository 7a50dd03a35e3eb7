/*
 * Declares the gRPC service for the step program feature. The command appears as four calls
 * sharing one execution: RunProgram returns the execution's UUID, RunProgram_Info and
 * RunProgram_Intermediate stream its status and progress for that UUID, and RunProgram_Result
 * gives its outcome. StopProgram is a separate unary call.
 */
#pragma once

#include "StepProgram.grpc.pb.h"
#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace stepprogram = sila2::com::quorvel::mixing::stepprogram::v1;
namespace framework = sila2::org::silastandard;

// A step program as an observable command: started, followed (status and where it is),
// its result, and stopped.
class CStepProgramService final : public stepprogram::StepProgram::CallbackService {
public:
    // Holds the shared state by reference, so the state must outlive the service.
    explicit CStepProgramService(CServerState& server) : server_(server) {}

    grpc::ServerUnaryReactor* RunProgram(grpc::CallbackServerContext* context,
                                         const stepprogram::RunProgram_Parameters* request,
                                         framework::CommandConfirmation* response) override;
    // The two streaming calls return write reactors, and the UUID they take must be one that
    // RunProgram returned.
    grpc::ServerWriteReactor<framework::ExecutionInfo>* RunProgram_Info(
        grpc::CallbackServerContext* context,
        const framework::CommandExecutionUUID* request) override;
    grpc::ServerWriteReactor<stepprogram::RunProgram_IntermediateResponses>*
    RunProgram_Intermediate(grpc::CallbackServerContext* context,
                            const framework::CommandExecutionUUID* request) override;
    grpc::ServerUnaryReactor* RunProgram_Result(
        grpc::CallbackServerContext* context, const framework::CommandExecutionUUID* request,
        stepprogram::RunProgram_Responses* response) override;
    grpc::ServerUnaryReactor* StopProgram(grpc::CallbackServerContext* context,
                                          const stepprogram::StopProgram_Parameters* request,
                                          stepprogram::StopProgram_Responses* response) override;

private:
    CServerState& server_;
};

}  // namespace quorvel::remote
