/*
 * Answers the lock controller's calls from gRPC: taking and releasing the server's lock, reporting
 * whether it is held, and listing the commands that need the lock identifier. Each handler checks
 * its parameters, acts on the CLockState shared through server_, and finishes its reactor before
 * returning, so no call waits on the instrument's owner thread. Lock results become defined errors
 * qualified by the lock controller feature, and missing or bad parameters become validation
 * errors.
 */
#include "remote/grpc/lock_controller_service.h"

#include "platform/clock.h"
#include "remote/feature_ids.h"

namespace quorvel::remote {

namespace {

// Builds a defined execution error whose identifier is the given error name qualified by the lock
// controller feature.
CRemoteError LockError(const char* error, const char* message) {
    return DefinedError(ErrorId(kLockControllerFeature, error), message);
}

// Shared by LockServer and UnlockServer: a validation error that names the command's
// LockIdentifier parameter.
CRemoteError MissingIdentifier(const char* command) {
    return ValidationError(ParameterId(kLockControllerFeature, command, "LockIdentifier"),
                           "The lock identifier is missing.");
}

}  // namespace

grpc::ServerUnaryReactor* CLockControllerService::LockServer(
    grpc::CallbackServerContext* context, const lockcontroller::LockServer_Parameters* request,
    lockcontroller::LockServer_Responses* /*response*/) {
    if (!request->has_lockidentifier()) return AnswerNow(context, MissingIdentifier("LockServer"));
    // A negative timeout is refused before the lock is touched; 0 is passed on unchanged and, by
    // the message, means no timeout.
    if (!request->has_timeout() || request->timeout().value() < 0) {
        return AnswerNow(
            context, ValidationError(ParameterId(kLockControllerFeature, "LockServer", "Timeout"),
                                     "The timeout is whole seconds, 0 for none."));
    }
    // The lock state gets the current monotonic time from the caller instead of reading a clock;
    // only kAlreadyLocked becomes an error, and any other result answers OK.
    const int rc = server_.Lock().Lock(request->lockidentifier().value(),
                                       request->timeout().value(), MonotonicMs());
    if (rc == CLockState::kAlreadyLocked)
        return AnswerNow(context,
                         LockError("ServerAlreadyLocked", "The server is locked already."));
    return AnswerNow(context, {});
}

grpc::ServerUnaryReactor* CLockControllerService::UnlockServer(
    grpc::CallbackServerContext* context, const lockcontroller::UnlockServer_Parameters* request,
    lockcontroller::UnlockServer_Responses* /*response*/) {
    if (!request->has_lockidentifier())
        return AnswerNow(context, MissingIdentifier("UnlockServer"));
    // kNotLocked and kWrongIdentifier are the only refusals; every other result answers OK.
    switch (server_.Lock().Unlock(request->lockidentifier().value(), MonotonicMs())) {
        case CLockState::kNotLocked:
            return AnswerNow(context, LockError("ServerNotLocked", "The server is not locked."));
        case CLockState::kWrongIdentifier:
            return AnswerNow(context, LockError("InvalidLockIdentifier",
                                                "The server is locked by another client."));
        default:
            return AnswerNow(context, {});
    }
}

grpc::ServerUnaryReactor* CLockControllerService::Get_IsLocked(
    grpc::CallbackServerContext* context, const lockcontroller::Get_IsLocked_Parameters*,
    lockcontroller::Get_IsLocked_Responses* response) {
    // Needs no lock identifier: any client may ask, and the answer is judged at the current
    // monotonic time.
    response->mutable_islocked()->set_value(server_.Lock().IsLocked(MonotonicMs()));
    return AnswerNow(context, {});
}

// The instrument's commands; what only reads stays open to every client.
grpc::ServerUnaryReactor* CLockControllerService::Get_FCPAffectedByMetadata_LockIdentifier(
    grpc::CallbackServerContext* context,
    const lockcontroller::Get_FCPAffectedByMetadata_LockIdentifier_Parameters*,
    lockcontroller::Get_FCPAffectedByMetadata_LockIdentifier_Responses* response) {
    const CRemoteInstrument& instrument = server_.Instrument();
    // Lists only the stirring, hot plate and step program commands the instrument has; the two
    // recording commands are always listed, so the list holds two to eight entries.
    if (instrument.HasStirring()) {
        response->add_affectedcalls()->set_value(CommandId(kStirringFeature, "StartStirring"));
        response->add_affectedcalls()->set_value(CommandId(kStirringFeature, "StopStirring"));
    }
    if (instrument.HasHotPlate()) {
        response->add_affectedcalls()->set_value(CommandId(kHotPlateFeature, "StartHeating"));
        response->add_affectedcalls()->set_value(CommandId(kHotPlateFeature, "StopHeating"));
    }
    if (instrument.HasProgram()) {
        response->add_affectedcalls()->set_value(CommandId(kStepProgramFeature, "RunProgram"));
        response->add_affectedcalls()->set_value(CommandId(kStepProgramFeature, "StopProgram"));
    }
    response->add_affectedcalls()->set_value(CommandId(kRecordingFeature, "StartRecording"));
    response->add_affectedcalls()->set_value(CommandId(kRecordingFeature, "StopRecording"));
    return AnswerNow(context, {});
}

}  // namespace quorvel::remote
