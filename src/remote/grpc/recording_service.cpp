#include "remote/grpc/recording_service.h"

#include "remote/grpc/property_stream.h"

namespace quorvel::remote {

grpc::ServerUnaryReactor* CRecordingService::StartRecording(
    grpc::CallbackServerContext* context, const recording::StartRecording_Parameters*,
    recording::StartRecording_Responses*) {
    return AnswerOnOwner(context, server_, [](CRemoteInstrument& i) { return i.StartRecording(); });
}

grpc::ServerUnaryReactor* CRecordingService::StopRecording(
    grpc::CallbackServerContext* context, const recording::StopRecording_Parameters*,
    recording::StopRecording_Responses*) {
    return AnswerOnOwner(context, server_, [](CRemoteInstrument& i) { return i.StopRecording(); });
}

grpc::ServerWriteReactor<recording::Subscribe_LatestSample_Responses>*
CRecordingService::Subscribe_LatestSample(grpc::CallbackServerContext*,
                                          const recording::Subscribe_LatestSample_Parameters*) {
    return new CPropertyStream<recording::Subscribe_LatestSample_Responses, CRemoteSample>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.latestSample; },
        [](const CRemoteSample& v, recording::Subscribe_LatestSample_Responses* r) {
            auto* sample = r->mutable_latestsample();
            sample->mutable_setspeed()->set_value(v.setSpeed);
            sample->mutable_speed()->set_value(v.speed);
            sample->mutable_settemperature()->set_value(v.setSecond);
            sample->mutable_temperature()->set_value(v.second);
        });
}

grpc::ServerWriteReactor<recording::Subscribe_SampleCount_Responses>*
CRecordingService::Subscribe_SampleCount(grpc::CallbackServerContext*,
                                         const recording::Subscribe_SampleCount_Parameters*) {
    return new CPropertyStream<recording::Subscribe_SampleCount_Responses, int64_t>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.sampleCount; },
        [](const int64_t& v, recording::Subscribe_SampleCount_Responses* r) {
            r->mutable_samplecount()->set_value(v);
        });
}

grpc::ServerWriteReactor<recording::Subscribe_IsRecording_Responses>*
CRecordingService::Subscribe_IsRecording(grpc::CallbackServerContext*,
                                         const recording::Subscribe_IsRecording_Parameters*) {
    return new CPropertyStream<recording::Subscribe_IsRecording_Responses, bool>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.recording; },
        [](const bool& v, recording::Subscribe_IsRecording_Responses* r) {
            r->mutable_isrecording()->set_value(v);
        });
}

}  // namespace quorvel::remote
