/*
 * Serves the countdown timer as an observable command. RunTimer validates the duration and starts
 * the timer through StartExecution, which confirms with the new execution's UUID. The Info,
 * Intermediate and Result calls check that UUID against the instrument's Timer() watchable through
 * the shared helpers. A client therefore starts the timer first and passes the confirmed UUID to
 * the other three.
 */
#include "remote/grpc/countdown_timer_service.h"

#include "remote/feature_ids.h"
#include "remote/grpc/execution_calls.h"

namespace quorvel::remote {

namespace {

// Picks the seconds left for the intermediate stream; FillTimeLeft then writes them into timeleft.
int64_t TimeLeftOf(const CExecutionState& s) {
    return s.remainingSeconds;
}

void FillTimeLeft(const int64_t& seconds, countdowntimer::RunTimer_IntermediateResponses* out) {
    out->mutable_timeleft()->set_value(seconds);
}

}  // namespace

grpc::ServerUnaryReactor* CCountdownTimerService::RunTimer(
    grpc::CallbackServerContext* context, const countdowntimer::RunTimer_Parameters* request,
    framework::CommandConfirmation* response) {
    // A missing duration is answered at once as a validation error naming RunTimer's Duration
    // parameter, without reaching the owner thread.
    if (!request->has_duration()) {
        return AnswerNow(
            context, ValidationError(ParameterId(kCountdownTimerFeature, "RunTimer", "Duration"),
                                     "The duration is missing."));
    }
    // The value is passed on as given; zero or negative durations are left to StartTimer.
    const int64_t seconds = request->duration().value();
    return StartExecution(
        context, server_,
        [seconds](CRemoteInstrument& i, std::string* uuid) { return i.StartTimer(seconds, uuid); },
        response);
}

grpc::ServerWriteReactor<framework::ExecutionInfo>* CCountdownTimerService::RunTimer_Info(
    grpc::CallbackServerContext* /*context*/, const framework::CommandExecutionUUID* request) {
    return ExecutionInfoStream(server_.Instrument().Timer(), *request);
}

grpc::ServerWriteReactor<countdowntimer::RunTimer_IntermediateResponses>*
CCountdownTimerService::RunTimer_Intermediate(grpc::CallbackServerContext* /*context*/,
                                              const framework::CommandExecutionUUID* request) {
    // Refused at once when the UUID is not the timer's current execution; otherwise the stream
    // follows the time left until the execution finishes.
    return IntermediateStream(server_.Instrument().Timer(), *request, TimeLeftOf, FillTimeLeft);
}

grpc::ServerUnaryReactor* CCountdownTimerService::RunTimer_Result(
    grpc::CallbackServerContext* context, const framework::CommandExecutionUUID* request,
    countdowntimer::RunTimer_Responses* response) {
    // The outcome is filled only when the timer finished without failing. Otherwise
    // ExecutionResult answers with the framework error or the execution's stored error.
    return ExecutionResult(context, server_.Instrument().Timer(), *request,
                           [response](const CExecutionState& s) {
                               response->mutable_outcome()->set_value(s.outcome);
                           });
}

}  // namespace quorvel::remote
