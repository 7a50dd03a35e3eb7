/*
 * Implements what every observable command shares. Each call first checks that the client's UUID
 * names the execution held in the given watchable. It then streams that execution's status,
 * progress and time left until it finishes, or answers its result once it has finished.
 * StartExecution instead starts a new execution on the owner thread and confirms with its UUID.
 * Only the latest execution of a watchable can be named; an earlier UUID is refused as invalid.
 */
#include "remote/grpc/execution_calls.h"

#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace {

// Status, progress in thousandths, seconds left.
using CInfo = std::tuple<int, int, int64_t>;

// Packs status, progress and time left into one value so the stream picks them together.
CInfo InfoOf(const CExecutionState& s) {
    return {static_cast<int>(s.status), s.perMille, s.remainingSeconds};
}

void FillInfo(const CInfo& info, framework::ExecutionInfo* out) {
    out->set_commandstatus(static_cast<framework::ExecutionInfo_CommandStatus>(std::get<0>(info)));
    // Progress is kept in thousandths and sent as a fraction: a perMille of 250 becomes 0.25.
    out->mutable_progressinfo()->set_value(std::get<1>(info) / 1000.0);
    // The remaining seconds go into the duration's seconds field only; nanos stay unset.
    out->mutable_estimatedremainingtime()->set_seconds(std::get<2>(info));
}

}  // namespace

// Passed to the streams as the condition for ending: once the execution state reports it finished.
bool ExecutionFinished(const CExecutionState& s) {
    return s.Finished();
}

CRemoteError KnownExecution(const CWatchable<CExecutionState>& execution,
                            const framework::CommandExecutionUUID& id) {
    const CExecutionState now = execution.Now();
    // An empty current UUID means nothing has run yet, so every request is refused, even one whose
    // UUID is also empty.
    if (now.uuid.empty() || id.value() != now.uuid) {
        return FrameworkErrorOf(CFrameworkError::kInvalidCommandExecutionUuid,
                                "No command of that execution UUID runs or ran here.");
    }
    return {};
}

grpc::ServerWriteReactor<framework::ExecutionInfo>* ExecutionInfoStream(
    CWatchable<CExecutionState>& execution, const framework::CommandExecutionUUID& id) {
    // An unknown UUID gets a stream that ends at once with the error, instead of one that watches.
    if (const CRemoteError error = KnownExecution(execution, id); error.Failed())
        return new CRefusedStream<framework::ExecutionInfo>(error);
    return new CPropertyStream<framework::ExecutionInfo, CInfo, CExecutionState>(
        execution, InfoOf, FillInfo, ExecutionFinished);
}

grpc::ServerUnaryReactor* ExecutionResult(grpc::CallbackServerContext* context,
                                          const CWatchable<CExecutionState>& execution,
                                          const framework::CommandExecutionUUID& id,
                                          const std::function<void(const CExecutionState&)>& fill) {
    if (const CRemoteError error = KnownExecution(execution, id); error.Failed())
        return AnswerNow(context, error);
    // Reads the state again after the check. It must be finished, and a failed run answers with
    // the error it stored rather than a result.
    const CExecutionState now = execution.Now();
    if (!now.Finished()) {
        return AnswerNow(context, FrameworkErrorOf(CFrameworkError::kCommandExecutionNotFinished,
                                                   "The command runs still."));
    }
    if (now.status == CExecutionStatus::kFailed) return AnswerNow(context, now.error);
    // fill writes the command's own result fields into the response before the success answer.
    fill(now);
    return AnswerNow(context, {});
}

grpc::ServerUnaryReactor* StartExecution(
    grpc::CallbackServerContext* context, CServerState& server,
    std::function<CRemoteError(CRemoteInstrument&, std::string* uuid)> start,
    framework::CommandConfirmation* response) {
    // The COwnerCall pairs the start function with a writer that puts the UUID the start produced
    // into the confirmation.
    return AnswerOnOwner(
        context, server,
        COwnerCall<std::string>{std::move(start), [response](const std::string& uuid) {
                                    response->mutable_commandexecutionuuid()->set_value(uuid);
                                }});
}

}  // namespace quorvel::remote
