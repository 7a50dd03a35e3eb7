/*
 * Forwards the two cancel commands to the instrument through AnswerOnOwner, so they run like every
 * other command and answer with the instrument's error.
 */
#include "remote/grpc/cancel_controller_service.h"

namespace quorvel::remote {

grpc::ServerUnaryReactor* CCancelControllerService::CancelCommand(
    grpc::CallbackServerContext* context, const cancelcontroller::CancelCommand_Parameters* request,
    cancelcontroller::CancelCommand_Responses* /*response*/) {
    // The UUID is copied out of the request and captured by value, so the lambda holds its own
    // string. It is passed on unchecked, and the instrument decides whether it names anything.
    const std::string uuid = request->commandexecutionuuid().value();
    return AnswerOnOwner(context, server_,
                         [uuid](CRemoteInstrument& i) { return i.CancelCommand(uuid); });
}

grpc::ServerUnaryReactor* CCancelControllerService::CancelAll(
    grpc::CallbackServerContext* context, const cancelcontroller::CancelAll_Parameters* /*request*/,
    cancelcontroller::CancelAll_Responses* /*response*/) {
    return AnswerOnOwner(context, server_, [](CRemoteInstrument& i) { return i.CancelAll(); });
}

}  // namespace quorvel::remote
