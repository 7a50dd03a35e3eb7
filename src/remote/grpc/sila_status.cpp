/*
 * Turns a CRemoteError into the gRPC status a SiLA client expects. The error is built as a
 * SiLAError protobuf of the matching kind, serialized, encoded as Base64 text, and sent as the
 * message of an ABORTED status.
 */
#include "remote/grpc/sila_status.h"

#include "SiLAFramework.pb.h"

namespace quorvel::remote {

namespace {

namespace pb = sila2::org::silastandard;

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard Base64 with '=' padding. Every three input bytes become four characters; one trailing
// byte gives two characters plus "==", and two give three plus "=". For example, five bytes encode
// as 4 + 4 = 8 characters.
std::string Base64(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += kBase64[(v >> shift) & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += rest == 2 ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Validation and defined errors carry the identifier. A framework error carries its type, cast
// straight into the protobuf enum. Any other kind becomes an undefined execution error holding
// only the message.
pb::SiLAError MessageOf(const CRemoteError& error) {
    pb::SiLAError message;
    switch (error.kind) {
        case CRemoteError::CKind::kValidation:
            message.mutable_validationerror()->set_parameter(error.identifier);
            message.mutable_validationerror()->set_message(error.message);
            break;
        case CRemoteError::CKind::kDefined:
            message.mutable_definedexecutionerror()->set_erroridentifier(error.identifier);
            message.mutable_definedexecutionerror()->set_message(error.message);
            break;
        case CRemoteError::CKind::kFramework:
            message.mutable_frameworkerror()->set_errortype(
                static_cast<pb::FrameworkError_ErrorType>(error.framework));
            message.mutable_frameworkerror()->set_message(error.message);
            break;
        default:
            message.mutable_undefinedexecutionerror()->set_message(error.message);
            break;
    }
    return message;
}

}  // namespace

grpc::Status StatusOf(const CRemoteError& error) {
    if (!error.Failed()) return grpc::Status::OK;
    return grpc::Status(grpc::StatusCode::ABORTED, Base64(MessageOf(error).SerializeAsString()));
}

}  // namespace quorvel::remote
