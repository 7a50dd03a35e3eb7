/*
 * Serves the hot-plate feature. StartHeating checks its two parameters before handing the start to
 * the owner thread, and StopHeating forwards at once. Two property streams follow the actual
 * temperature and the heating flag in the instrument's watched state.
 */
#include "remote/grpc/hot_plate_service.h"

#include "remote/feature_ids.h"
#include "remote/grpc/property_stream.h"

namespace quorvel::remote {

grpc::ServerUnaryReactor* CHotPlateService::StartHeating(
    grpc::CallbackServerContext* context, const hotplate::StartHeating_Parameters* request,
    hotplate::StartHeating_Responses* /*response*/) {
    // Names the first missing parameter in declaration order, so with both missing the error cites
    // Temperature only. nullptr means both are present.
    const char* missing = !request->has_temperature()   ? "Temperature"
                          : !request->has_heatingmode() ? "HeatingMode"
                                                        : nullptr;
    if (missing != nullptr) {
        // With HeatingMode missing, the error's identifier ends in
        // "/Command/StartHeating/Parameter/HeatingMode" and its message reads "The parameter
        // HeatingMode is missing."
        return AnswerNow(context,
                         ValidationError(ParameterId(kHotPlateFeature, "StartHeating", missing),
                                         std::string("The parameter ") + missing + " is missing."));
    }
    // The values are copied into the lambda unchecked; range checks on temperature or mode are
    // left to StartHeating.
    const double celsius = request->temperature().value();
    const int64_t mode = request->heatingmode().value();
    return AnswerOnOwner(context, server_, [celsius, mode](CRemoteInstrument& i) {
        return i.StartHeating(celsius, mode);
    });
}

// Takes no parameters, so it goes straight to the owner thread.
grpc::ServerUnaryReactor* CHotPlateService::StopHeating(
    grpc::CallbackServerContext* context, const hotplate::StopHeating_Parameters* /*request*/,
    hotplate::StopHeating_Responses* /*response*/) {
    return AnswerOnOwner(context, server_, [](CRemoteInstrument& i) { return i.StopHeating(); });
}

grpc::ServerWriteReactor<hotplate::Subscribe_ActualTemperature_Responses>*
CHotPlateService::Subscribe_ActualTemperature(
    grpc::CallbackServerContext* /*context*/,
    const hotplate::Subscribe_ActualTemperature_Parameters*) {
    // Streams actualTemperature from the state as a double, written without conversion.
    return new CPropertyStream<hotplate::Subscribe_ActualTemperature_Responses, double>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.actualTemperature; },
        [](const double& v, hotplate::Subscribe_ActualTemperature_Responses* r) {
            r->mutable_actualtemperature()->set_value(v);
        });
}

grpc::ServerWriteReactor<hotplate::Subscribe_IsHeating_Responses>*
CHotPlateService::Subscribe_IsHeating(grpc::CallbackServerContext* /*context*/,
                                      const hotplate::Subscribe_IsHeating_Parameters*) {
    return new CPropertyStream<hotplate::Subscribe_IsHeating_Responses, bool>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.heating; },
        [](const bool& v, hotplate::Subscribe_IsHeating_Responses* r) {
            r->mutable_isheating()->set_value(v);
        });
}

}  // namespace quorvel::remote
