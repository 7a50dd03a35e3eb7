/*
 * Serves the recording feature over gRPC. Start and stop go through AnswerOnOwner, so they need
 * the lock identifier when the server is locked and run on the instrument's owner thread.
 * GetRunData reads a page of samples on that thread without the lock check. The three
 * subscriptions are CPropertyStream reactors that watch the instrument's state and send each new
 * value.
 */
#include "remote/grpc/recording_service.h"

#include <ctime>
#include <memory>

#include "remote/feature_ids.h"
#include "remote/grpc/property_stream.h"
#include "remote/grpc/sila_status.h"

namespace quorvel::remote {

namespace {

// Splits seconds since the epoch into UTC calendar fields with the POSIX gmtime_r; tm_year counts
// from 1900 and tm_mon from 0, hence the corrections. For example, 86400 gives 1970-01-02
// 00:00:00, and the time zone is always written as offset 0:00.
void SetUtcTimestamp(int64_t secondsSinceEpoch, sila2::org::silastandard::Timestamp* out) {
    const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    out->set_year(static_cast<uint32_t>(utc.tm_year + 1900));
    out->set_month(static_cast<uint32_t>(utc.tm_mon + 1));
    out->set_day(static_cast<uint32_t>(utc.tm_mday));
    out->set_hour(static_cast<uint32_t>(utc.tm_hour));
    out->set_minute(static_cast<uint32_t>(utc.tm_min));
    out->set_second(static_cast<uint32_t>(utc.tm_sec));
    out->mutable_timezone()->set_hours(0);
    out->mutable_timezone()->set_minutes(0);
}

// Copies totalSamples, then one message per sample in page order; an empty page yields a response
// with only the total.
void FillRunData(const CRunDataPage& page, recording::GetRunData_Responses* response) {
    response->mutable_totalsamples()->set_value(page.totalSamples);
    for (const CRemoteRunSample& s : page.samples) {
        auto* sample = response->add_samples();
        SetUtcTimestamp(s.time, sample->mutable_time());
        sample->mutable_setspeed()->set_value(s.setSpeed);
        sample->mutable_speed()->set_value(s.speed);
        sample->mutable_settemperature()->set_value(s.setTemperature);
        sample->mutable_temperature()->set_value(s.temperature);
        sample->mutable_auxiliarystate()->set_value(s.auxState);
        sample->mutable_auxiliaryvalue()->set_value(s.auxValue);
        sample->mutable_gapseconds()->set_value(s.gapSeconds);
    }
}

}  // namespace

grpc::ServerUnaryReactor* CRecordingService::StartRecording(
    grpc::CallbackServerContext* context, const recording::StartRecording_Parameters*,
    recording::StartRecording_Responses*) {
    // The lambda runs later on the owner thread, and the error it returns becomes the call's
    // status.
    return AnswerOnOwner(context, server_, [](CRemoteInstrument& i) { return i.StartRecording(); });
}

grpc::ServerUnaryReactor* CRecordingService::StopRecording(
    grpc::CallbackServerContext* context, const recording::StopRecording_Parameters*,
    recording::StopRecording_Responses*) {
    return AnswerOnOwner(context, server_, [](CRemoteInstrument& i) { return i.StopRecording(); });
}

// The page is read on the owner thread, which the run data belong to.
grpc::ServerUnaryReactor* CRecordingService::GetRunData(
    grpc::CallbackServerContext* context, const recording::GetRunData_Parameters* request,
    recording::GetRunData_Responses* response) {
    // Only presence is checked here; the value of FirstSample, a negative one included, is left
    // for RunData to judge.
    if (!request->has_firstsample()) {
        return AnswerNow(
            context, ValidationError(ParameterId(kRecordingFeature, "GetRunData", "FirstSample"),
                                     "The parameter FirstSample is missing."));
    }
    // Copied out of the request so that the lambda running on the owner thread never reads the
    // request itself.
    const int64_t first = request->firstsample().value();
    // AnswerWithValue skips Admit, so a locked server still answers; the page is written into the
    // response only if RunData reports no failure.
    return AnswerWithValue(
        context, server_.Instrument(),
        COwnerCall<CRunDataPage>{
            [first](CRemoteInstrument& i, CRunDataPage* page) { return i.RunData(first, page); },
            [response](const CRunDataPage& page) { FillRunData(page, response); }});
}

grpc::ServerWriteReactor<recording::Subscribe_LatestSample_Responses>*
CRecordingService::Subscribe_LatestSample(grpc::CallbackServerContext*,
                                          const recording::Subscribe_LatestSample_Parameters*) {
    // Sends the latest sample at once and then whenever it changes; with no last function, the
    // stream ends only when the client leaves or the server shuts down, and it deletes itself.
    return new CPropertyStream<recording::Subscribe_LatestSample_Responses, CRemoteSample>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.latestSample; },
        [](const CRemoteSample& v, recording::Subscribe_LatestSample_Responses* r) {
            auto* sample = r->mutable_latestsample();
            sample->mutable_setspeed()->set_value(v.setSpeed);
            sample->mutable_speed()->set_value(v.speed);
            sample->mutable_settemperature()->set_value(v.setSecond);
            sample->mutable_temperature()->set_value(v.second);
            sample->mutable_index()->set_value(v.index);
        });
}

grpc::ServerWriteReactor<recording::Subscribe_SampleCount_Responses>*
CRecordingService::Subscribe_SampleCount(grpc::CallbackServerContext*,
                                         const recording::Subscribe_SampleCount_Parameters*) {
    // The value is an int64_t, so the stream compares it with the last count sent and skips equal
    // ones.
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
