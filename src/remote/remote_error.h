#pragma once

#include <string>

namespace quorvel::remote {

// The framework errors a server may give, numbered as on the wire.
enum class CFrameworkError {
    kCommandExecutionNotAccepted = 0,
    kInvalidCommandExecutionUuid = 1,
    kCommandExecutionNotFinished = 2,
    kInvalidMetadata = 3,
    kNoMetadataAllowed = 4,
};

// Why a remote call failed, as a client is told it; kind kNone: it did not fail.
struct CRemoteError {
    enum class CKind { kNone, kValidation, kDefined, kUndefined, kFramework };

    CKind kind = CKind::kNone;
    std::string identifier;  // the fully qualified parameter (validation) or error (defined)
    std::string message;
    CFrameworkError framework = CFrameworkError::kCommandExecutionNotAccepted;

    bool Failed() const { return kind != CKind::kNone; }
};

CRemoteError ValidationError(std::string parameter, std::string message);
CRemoteError DefinedError(std::string error, std::string message);
CRemoteError UndefinedError(std::string message);
CRemoteError FrameworkErrorOf(CFrameworkError type, std::string message);

}  // namespace quorvel::remote
