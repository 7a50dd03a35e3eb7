/*
 * Serves the auxiliary-reading feature. The two commands are handed to AnswerOnOwner, which runs
 * them against the instrument and answers with the error they return. The IsReading property
 * streams the reading flag from the instrument's watched state.
 */
#include "remote/grpc/auxiliary_reading_service.h"

#include "remote/grpc/property_stream.h"

namespace quorvel::remote {

// The request has no parameters, so nothing is validated before the call is handed on.
grpc::ServerUnaryReactor* CAuxiliaryReadingService::StartReading(
    grpc::CallbackServerContext* context, const auxreading::StartReading_Parameters* /*request*/,
    auxreading::StartReading_Responses* /*response*/) {
    return AnswerOnOwner(context, server_,
                         [](CRemoteInstrument& i) { return i.StartAuxiliaryReading(); });
}

grpc::ServerUnaryReactor* CAuxiliaryReadingService::StopReading(
    grpc::CallbackServerContext* context, const auxreading::StopReading_Parameters* /*request*/,
    auxreading::StopReading_Responses* /*response*/) {
    return AnswerOnOwner(context, server_,
                         [](CRemoteInstrument& i) { return i.StopAuxiliaryReading(); });
}

grpc::ServerWriteReactor<auxreading::Subscribe_IsReading_Responses>*
CAuxiliaryReadingService::Subscribe_IsReading(grpc::CallbackServerContext* /*context*/,
                                              const auxreading::Subscribe_IsReading_Parameters*) {
    return new CPropertyStream<auxreading::Subscribe_IsReading_Responses, bool>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.reading; },
        [](const bool& v, auxreading::Subscribe_IsReading_Responses* r) {
            r->mutable_isreading()->set_value(v);
        });
}

}  // namespace quorvel::remote
