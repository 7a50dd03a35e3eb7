/*
 * Answers the core SiLA service's calls, each as a unary reply given at once through AnswerNow on
 * the gRPC thread, without going to the instrument's owner thread. Identity values come from the
 * shared CServerState (name, UUID, implemented features) or from the instrument's description,
 * while type, version and vendor URL are fixed in the program. SetServerName is the only call that
 * writes, and it checks the name before handing it to the state's Rename.
 */
#include "remote/grpc/sila_service.h"

#include "platform/program_version.h"
#include "remote/feature_definitions.h"
#include "remote/feature_ids.h"

namespace quorvel::remote {

namespace {

// Reported as they stand by Get_ServerType and Get_ServerVendorURL; no call changes them at run
// time.
constexpr char kServerType[] = "QuorvelStirrer";
constexpr char kVendorUrl[] = "https://quorvel.invalid/station";

}  // namespace

grpc::ServerUnaryReactor* CSiLAServiceService::GetFeatureDefinition(
    grpc::CallbackServerContext* context,
    const silaservice::GetFeatureDefinition_Parameters* request,
    silaservice::GetFeatureDefinition_Responses* response) {
    const std::string& feature = request->featureidentifier().value();
    const std::string_view xml = FeatureDefinitionXml(feature);
    // Both must hold to answer: the state must list the feature and a definition text must exist
    // for it. Failing either gives the defined error UnimplementedFeature, with the asked
    // identifier quoted in its message.
    if (!server_.Implements(feature) || xml.empty()) {
        return AnswerNow(
            context, DefinedError(ErrorId(kSiLAServiceFeature, "UnimplementedFeature"),
                                  "The server does not implement the feature '" + feature + "'."));
    }
    // The view is copied into the response, whose protobuf field owns its own string.
    response->mutable_featuredefinition()->set_value(std::string(xml));
    return AnswerNow(context, {});
}

grpc::ServerUnaryReactor* CSiLAServiceService::SetServerName(
    grpc::CallbackServerContext* context, const silaservice::SetServerName_Parameters* request,
    silaservice::SetServerName_Responses* /*response*/) {
    const std::string& name = request->servername().value();
    // A missing field, an empty name, one longer than kMaxServerNameLength bytes, or one holding a
    // carriage return or line feed is refused as a validation error on the ServerName parameter
    // before anything changes.
    if (!request->has_servername() || name.empty() || name.size() > kMaxServerNameLength ||
        name.find_first_of("\r\n") != std::string::npos) {
        return AnswerNow(
            context,
            ValidationError(ParameterId(kSiLAServiceFeature, "SetServerName", "ServerName"),
                            "The server name is one line of 1 to 255 characters."));
    }
    // A nonzero result from Rename is answered as an undefined execution error, whose message says
    // the name is in effect but not stored.
    if (server_.Rename(name) != 0) {
        return AnswerNow(context,
                         UndefinedError("The name holds, but could not be kept for the "
                                        "next start: the settings folder is not writable."));
    }
    return AnswerNow(context, {});
}

grpc::ServerUnaryReactor* CSiLAServiceService::Get_ServerName(
    grpc::CallbackServerContext* context, const silaservice::Get_ServerName_Parameters*,
    silaservice::Get_ServerName_Responses* response) {
    // Read from the shared state's identity at each call, not cached in the service.
    response->mutable_servername()->set_value(server_.Identity().name);
    return AnswerNow(context, {});
}

grpc::ServerUnaryReactor* CSiLAServiceService::Get_ServerType(
    grpc::CallbackServerContext* context, const silaservice::Get_ServerType_Parameters*,
    silaservice::Get_ServerType_Responses* response) {
    response->mutable_servertype()->set_value(kServerType);
    return AnswerNow(context, {});
}

grpc::ServerUnaryReactor* CSiLAServiceService::Get_ServerUUID(
    grpc::CallbackServerContext* context, const silaservice::Get_ServerUUID_Parameters*,
    silaservice::Get_ServerUUID_Responses* response) {
    response->mutable_serveruuid()->set_value(server_.Identity().uuid);
    return AnswerNow(context, {});
}

grpc::ServerUnaryReactor* CSiLAServiceService::Get_ServerDescription(
    grpc::CallbackServerContext* context, const silaservice::Get_ServerDescription_Parameters*,
    silaservice::Get_ServerDescription_Responses* response) {
    // The description comes from the instrument object, not from the stored identity.
    response->mutable_serverdescription()->set_value(server_.Instrument().Description());
    return AnswerNow(context, {});
}

grpc::ServerUnaryReactor* CSiLAServiceService::Get_ServerVersion(
    grpc::CallbackServerContext* context, const silaservice::Get_ServerVersion_Parameters*,
    silaservice::Get_ServerVersion_Responses* response) {
    response->mutable_serverversion()->set_value(kProgramVersion);
    return AnswerNow(context, {});
}

grpc::ServerUnaryReactor* CSiLAServiceService::Get_ServerVendorURL(
    grpc::CallbackServerContext* context, const silaservice::Get_ServerVendorURL_Parameters*,
    silaservice::Get_ServerVendorURL_Responses* response) {
    response->mutable_servervendorurl()->set_value(kVendorUrl);
    return AnswerNow(context, {});
}

grpc::ServerUnaryReactor* CSiLAServiceService::Get_ImplementedFeatures(
    grpc::CallbackServerContext* context, const silaservice::Get_ImplementedFeatures_Parameters*,
    silaservice::Get_ImplementedFeatures_Responses* response) {
    // One entry per feature in the state's list, in that list's order.
    for (const std::string& feature : server_.Features())
        response->add_implementedfeatures()->set_value(feature);
    return AnswerNow(context, {});
}

}  // namespace quorvel::remote
