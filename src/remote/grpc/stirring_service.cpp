/*
 * Serves the stirring feature. The two commands check their input on the gRPC thread and pass the
 * work to the instrument through AnswerOnOwner. The two property subscriptions are CPropertyStream
 * objects that read one field of the instrument's state and write it into each response.
 */
#include "remote/grpc/stirring_service.h"

#include "remote/feature_ids.h"
#include "remote/grpc/property_stream.h"

namespace quorvel::remote {

grpc::ServerUnaryReactor* CStirringService::StartStirring(
    grpc::CallbackServerContext* context, const stirring::StartStirring_Parameters* request,
    stirring::StartStirring_Responses* /*response*/) {
    if (!request->has_speed()) {
        return AnswerNow(context,
                         ValidationError(ParameterId(kStirringFeature, "StartStirring", "Speed"),
                                         "The speed is missing."));
    }
    // Only the speed's presence is checked here; the value itself is passed on unchecked.
    const int64_t speed = request->speed().value();
    // The speed is captured by value for the work done on the owner thread.
    return AnswerOnOwner(context, server_,
                         [speed](CRemoteInstrument& i) { return i.StartStirring(speed); });
}

grpc::ServerUnaryReactor* CStirringService::StopStirring(
    grpc::CallbackServerContext* context, const stirring::StopStirring_Parameters* /*request*/,
    stirring::StopStirring_Responses* /*response*/) {
    return AnswerOnOwner(context, server_, [](CRemoteInstrument& i) { return i.StopStirring(); });
}

grpc::ServerWriteReactor<stirring::Subscribe_ActualSpeed_Responses>*
CStirringService::Subscribe_ActualSpeed(grpc::CallbackServerContext* /*context*/,
                                        const stirring::Subscribe_ActualSpeed_Parameters*) {
    // Each subscription gets its own stream, returned to gRPC as a raw pointer. The first lambda
    // picks the field from a state snapshot, and the second writes that value into a response.
    return new CPropertyStream<stirring::Subscribe_ActualSpeed_Responses, int64_t>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.actualSpeed; },
        [](const int64_t& v, stirring::Subscribe_ActualSpeed_Responses* r) {
            r->mutable_actualspeed()->set_value(v);
        });
}

grpc::ServerWriteReactor<stirring::Subscribe_IsStirring_Responses>*
CStirringService::Subscribe_IsStirring(grpc::CallbackServerContext* /*context*/,
                                       const stirring::Subscribe_IsStirring_Parameters*) {
    return new CPropertyStream<stirring::Subscribe_IsStirring_Responses, bool>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.stirring; },
        [](const bool& v, stirring::Subscribe_IsStirring_Responses* r) {
            r->mutable_isstirring()->set_value(v);
        });
}

}  // namespace quorvel::remote
