/*
 * Implements the step program as an observable SiLA command. RunProgram checks and copies the
 * requested steps, then StartExecution has the instrument start them and returns the confirmation.
 * The Info, Intermediate and Result calls follow that execution by the UUID the client received,
 * through shared helpers fed with the instrument's Program() tracker. StopProgram is answered
 * through AnswerOnOwner.
 */
#include "remote/grpc/step_program_service.h"

#include <ctime>

#include "remote/feature_ids.h"
#include "remote/grpc/execution_calls.h"

namespace quorvel::remote {

namespace {

CProgramProgress ProgressOf(const CExecutionState& s) {
    return s.at;
}

// Copies the progress into an intermediate response. The predicted end, given in Unix seconds, is
// split into UTC calendar fields; struct tm counts months from 0 and years from 1900, hence the +1
// and +1900. For example, 86400 gives 1970-01-02 00:00:00 with a zero-hour time zone.
void FillProgress(const CProgramProgress& at, stepprogram::RunProgram_IntermediateResponses* out) {
    out->mutable_step()->set_value(at.step);
    out->mutable_cycle()->set_value(at.cycle);
    out->mutable_phase()->set_value(at.phase);
    out->mutable_phasetimeleft()->set_value(at.phaseLeftSeconds);
    const std::time_t end = static_cast<std::time_t>(at.endUnixSeconds);
    std::tm utc{};
    gmtime_r(&end, &utc);
    framework::Timestamp* stamp = out->mutable_predictedend();
    stamp->set_second(static_cast<uint32_t>(utc.tm_sec));
    stamp->set_minute(static_cast<uint32_t>(utc.tm_min));
    stamp->set_hour(static_cast<uint32_t>(utc.tm_hour));
    stamp->set_day(static_cast<uint32_t>(utc.tm_mday));
    stamp->set_month(static_cast<uint32_t>(utc.tm_mon + 1));
    stamp->set_year(static_cast<uint32_t>(utc.tm_year + 1900));
    stamp->mutable_timezone()->set_hours(0);
}

// Every refusal names the Steps parameter of RunProgram, whichever step or field was wrong.
CRemoteError StepsError(const std::string& message) {
    return ValidationError(ParameterId(kStepProgramFeature, "RunProgram", "Steps"), message);
}

}  // namespace

grpc::ServerUnaryReactor* CStepProgramService::RunProgram(
    grpc::CallbackServerContext* context, const stepprogram::RunProgram_Parameters* request,
    framework::CommandConfirmation* response) {
    constexpr int kMaxSteps = 1000;
    // Counted before anything is copied, so an oversized request is refused without building the
    // vector.
    if (request->steps_size() > kMaxSteps)
        return AnswerNow(context, StepsError("A program has at most 1000 steps."));
    std::vector<CRemoteStep> steps;
    // Steps keep their request order; a request with zero steps passes these checks.
    for (const auto& step : request->steps()) {
        if (!step.has_runtime() || !step.has_speed() || !step.has_temperature() ||
            !step.has_resttime() || !step.has_cycles()) {
            return AnswerNow(context, StepsError("Every step needs its run time, speed, "
                                                 "temperature, rest time and cycles."));
        }
        steps.push_back({step.runtime().value(), step.speed().value(), step.temperature().value(),
                         step.resttime().value(), step.cycles().value()});
    }
    // steps is captured by copy, so the lambda owns its list after this handler returns.
    return StartExecution(
        context, server_,
        [steps](CRemoteInstrument& i, std::string* uuid) { return i.StartProgram(steps, uuid); },
        response);
}

grpc::ServerWriteReactor<framework::ExecutionInfo>* CStepProgramService::RunProgram_Info(
    grpc::CallbackServerContext* /*context*/, const framework::CommandExecutionUUID* request) {
    return ExecutionInfoStream(server_.Instrument().Program(), *request);
}

grpc::ServerWriteReactor<stepprogram::RunProgram_IntermediateResponses>*
CStepProgramService::RunProgram_Intermediate(grpc::CallbackServerContext* /*context*/,
                                             const framework::CommandExecutionUUID* request) {
    return IntermediateStream(server_.Instrument().Program(), *request, ProgressOf, FillProgress);
}

grpc::ServerUnaryReactor* CStepProgramService::RunProgram_Result(
    grpc::CallbackServerContext* context, const framework::CommandExecutionUUID* request,
    stepprogram::RunProgram_Responses* response) {
    return ExecutionResult(context, server_.Instrument().Program(), *request,
                           [response](const CExecutionState& s) {
                               // The outcome is taken from the execution's state when the result
                               // is asked for.
                               response->mutable_outcome()->set_value(s.outcome);
                           });
}

grpc::ServerUnaryReactor* CStepProgramService::StopProgram(
    grpc::CallbackServerContext* context, const stepprogram::StopProgram_Parameters* /*request*/,
    stepprogram::StopProgram_Responses* /*response*/) {
    return AnswerOnOwner(context, server_, [](CRemoteInstrument& i) { return i.StopProgram(); });
}

}  // namespace quorvel::remote
