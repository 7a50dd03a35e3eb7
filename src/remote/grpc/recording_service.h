/*
 * Declares the gRPC service for recording: two commands, a run data query and three property
 * subscriptions, all working on the instrument reached through one CServerState.
 */
#pragma once

#include "Recording.grpc.pb.h"
#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace recording = sila2::com::quorvel::mixing::recording::v1;

// Recording: start, stop, the latest sample and how many the run data hold.
class CRecordingService final : public recording::Recording::CallbackService {
public:
    // Holds a reference only; the CServerState must outlive the service.
    explicit CRecordingService(CServerState& server) : server_(server) {}

    // Start and stop are lock-protected: they are refused when the server is locked and the call
    // lacks the right identifier.
    grpc::ServerUnaryReactor* StartRecording(
        grpc::CallbackServerContext* context, const recording::StartRecording_Parameters* request,
        recording::StartRecording_Responses* response) override;
    grpc::ServerUnaryReactor* StopRecording(grpc::CallbackServerContext* context,
                                            const recording::StopRecording_Parameters* request,
                                            recording::StopRecording_Responses* response) override;
    // Not lock-protected: it changes nothing.
    grpc::ServerUnaryReactor* GetRunData(grpc::CallbackServerContext* context,
                                         const recording::GetRunData_Parameters* request,
                                         recording::GetRunData_Responses* response) override;
    // Each subscription returns a new reactor that owns itself and frees itself when the call
    // ends; the service keeps no pointer to it.
    grpc::ServerWriteReactor<recording::Subscribe_LatestSample_Responses>* Subscribe_LatestSample(
        grpc::CallbackServerContext* context,
        const recording::Subscribe_LatestSample_Parameters* request) override;
    grpc::ServerWriteReactor<recording::Subscribe_SampleCount_Responses>* Subscribe_SampleCount(
        grpc::CallbackServerContext* context,
        const recording::Subscribe_SampleCount_Parameters* request) override;
    grpc::ServerWriteReactor<recording::Subscribe_IsRecording_Responses>* Subscribe_IsRecording(
        grpc::CallbackServerContext* context,
        const recording::Subscribe_IsRecording_Parameters* request) override;

private:
    CServerState& server_;
};

}  // namespace quorvel::remote
