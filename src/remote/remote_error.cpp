/*
 * Builds the error a remote call reports, with one builder per failing kind. The identifier holds
 * the parameter for validation errors and the error id for defined ones. Undefined and framework
 * errors leave it empty, and only a framework error sets its framework type.
 */
#include "remote/remote_error.h"

#include <utility>

namespace quorvel::remote {

namespace {

// The strings are moved into the error, so temporaries passed by callers are not copied again.
CRemoteError Make(CRemoteError::CKind kind, std::string identifier, std::string message) {
    CRemoteError error;
    error.kind = kind;
    error.identifier = std::move(identifier);
    error.message = std::move(message);
    return error;
}

}  // namespace

CRemoteError ValidationError(std::string parameter, std::string message) {
    return Make(CRemoteError::CKind::kValidation, std::move(parameter), std::move(message));
}

CRemoteError DefinedError(std::string error, std::string message) {
    return Make(CRemoteError::CKind::kDefined, std::move(error), std::move(message));
}

CRemoteError UndefinedError(std::string message) {
    return Make(CRemoteError::CKind::kUndefined, {}, std::move(message));
}

CRemoteError FrameworkErrorOf(CFrameworkError type, std::string message) {
    CRemoteError error = Make(CRemoteError::CKind::kFramework, {}, std::move(message));
    error.framework = type;
    return error;
}

}  // namespace quorvel::remote
