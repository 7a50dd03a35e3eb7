/*
 * Implements the state that all services of one server share: the list of implemented features,
 * the server identity with its rename and save, and the lock check for protected commands.
 * AnswerNow and AnswerOnOwner give handlers two ways to finish a unary call: at once with a
 * status, or after a command has run on the instrument's owner thread once the lock check passes.
 */
#include "remote/grpc/server_state.h"

#include "LockController.pb.h"
#include "platform/clock.h"
#include "remote/feature_ids.h"
#include "remote/grpc/sila_status.h"

namespace quorvel::remote {

namespace lockpb = sila2::org::silastandard::core::lockcontroller::v1;

CServerState::CServerState(CRemoteInstrument& instrument, CServerIdentity identity,
                           std::string identityPath)
    : instrument_(instrument),
      identityPath_(std::move(identityPath)),
      identity_(std::move(identity)) {
    // The three core features come first, then those the instrument reports; Implements searches
    // this list linearly.
    features_ = {std::string(kSiLAServiceFeature), std::string(kLockControllerFeature),
                 std::string(kCancelControllerFeature)};
    for (std::string& feature : instrument.InstrumentFeatures())
        features_.push_back(std::move(feature));
}

bool CServerState::Implements(const std::string& feature) const {
    for (const std::string& f : features_) {
        if (f == feature) return true;
    }
    return false;
}

CServerIdentity CServerState::Identity() const {
    const std::lock_guard<std::mutex> guard(identityMutex_);
    return identity_;
}

// The callback runs while identityMutex_ is held, which keeps notifications in rename order, so
// the callback must not call Identity or Rename. The name in memory changes even when saving
// fails.
int CServerState::Rename(const std::string& name) {
    const std::lock_guard<std::mutex> guard(identityMutex_);
    identity_.name = name;
    if (renamed_) renamed_(name);
    return SaveServerIdentity(identityPath_, identity_);
}

CRemoteError CServerState::Admit(const grpc::CallbackServerContext& context) {
    const auto& metadata = context.client_metadata();
    const auto found = metadata.find(kLockIdentifierKey);
    std::string identifier;
    if (found != metadata.end()) {
        lockpb::Metadata_LockIdentifier message;
        // The metadata value is a serialized Metadata_LockIdentifier message; bytes that do not
        // parse refuse the call before the lock is consulted.
        if (!message.ParseFromArray(found->second.data(), static_cast<int>(found->second.size()))) {
            return FrameworkErrorOf(CFrameworkError::kInvalidMetadata,
                                    "The lock identifier could not be read.");
        }
        identifier = message.lockidentifier().value();
    }
    const bool brought = found != metadata.end();
    // A null pointer tells the lock state that no identifier came, which differs from an empty
    // identifier. Only kMissing and kWrong refuse; every other result admits the call.
    switch (lock_.Admit(brought ? &identifier : nullptr, MonotonicMs())) {
        case CLockState::CAdmit::kMissing:
            return FrameworkErrorOf(CFrameworkError::kInvalidMetadata,
                                    "The server is locked: send the lock identifier.");
        case CLockState::CAdmit::kWrong:
            return DefinedError(ErrorId(kLockControllerFeature, "InvalidLockIdentifier"),
                                "The server is locked by another client.");
        default:
            return {};
    }
}

grpc::ServerUnaryReactor* AnswerNow(grpc::CallbackServerContext* context,
                                    const CRemoteError& error) {
    grpc::ServerUnaryReactor* reactor = context->DefaultReactor();
    reactor->Finish(StatusOf(error));
    return reactor;
}

grpc::ServerUnaryReactor* AnswerOnOwner(grpc::CallbackServerContext* context, CServerState& server,
                                        CRemoteInstrument::CCommand command) {
    // A refused call finishes at once, and its command is never queued.
    if (const CRemoteError refused = server.Admit(*context); refused.Failed())
        return AnswerNow(context, refused);
    grpc::ServerUnaryReactor* reactor = context->DefaultReactor();
    // The reactor is finished from the completion callback, with OK when the command's error
    // reports no failure.
    server.Instrument().Call(std::move(command), [reactor](const CRemoteError& error) {
        reactor->Finish(StatusOf(error));
    });
    return reactor;
}

}  // namespace quorvel::remote
