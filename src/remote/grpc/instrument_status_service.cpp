/*
 * Serves the instrument-status feature. Family, model and port are answered at once from the
 * instrument, without going through AnswerOnOwner. Three property streams follow the watched
 * instrument state: whether the instrument answers, which functions run, and its auxiliary
 * readings.
 */
#include "remote/grpc/instrument_status_service.h"

#include "remote/grpc/property_stream.h"

namespace quorvel::remote {

// Read directly on the calling gRPC thread; AnswerNow with an empty error answers with success.
grpc::ServerUnaryReactor* CInstrumentStatusService::Get_Family(
    grpc::CallbackServerContext* context, const status::Get_Family_Parameters*,
    status::Get_Family_Responses* response) {
    response->mutable_family()->set_value(server_.Instrument().FamilyName());
    return AnswerNow(context, {});
}

grpc::ServerUnaryReactor* CInstrumentStatusService::Get_Model(
    grpc::CallbackServerContext* context, const status::Get_Model_Parameters*,
    status::Get_Model_Responses* response) {
    response->mutable_model()->set_value(server_.Instrument().ModelName());
    return AnswerNow(context, {});
}

// Like the other two getters, it cannot fail: it always answers with an empty error.
grpc::ServerUnaryReactor* CInstrumentStatusService::Get_Port(grpc::CallbackServerContext* context,
                                                             const status::Get_Port_Parameters*,
                                                             status::Get_Port_Responses* response) {
    response->mutable_port()->set_value(server_.Instrument().Port());
    return AnswerNow(context, {});
}

grpc::ServerWriteReactor<status::Subscribe_Answering_Responses>*
CInstrumentStatusService::Subscribe_Answering(grpc::CallbackServerContext* /*context*/,
                                              const status::Subscribe_Answering_Parameters*) {
    return new CPropertyStream<status::Subscribe_Answering_Responses, bool>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.answering; },
        [](const bool& v, status::Subscribe_Answering_Responses* r) {
            r->mutable_answering()->set_value(v);
        });
}

// Each response carries the whole list of running function names; an empty list gives an empty
// repeated field.
grpc::ServerWriteReactor<status::Subscribe_RunningFunctions_Responses>*
CInstrumentStatusService::Subscribe_RunningFunctions(
    grpc::CallbackServerContext* /*context*/,
    const status::Subscribe_RunningFunctions_Parameters*) {
    using CNames = std::vector<std::string>;
    return new CPropertyStream<status::Subscribe_RunningFunctions_Responses, CNames>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.running; },
        [](const CNames& names, status::Subscribe_RunningFunctions_Responses* r) {
            for (const std::string& name : names)
                r->add_runningfunctions()->set_value(name);
        });
}

// Readings are sent as a list, one element per CAuxReading the state holds.
grpc::ServerWriteReactor<status::Subscribe_AuxiliaryReading_Responses>*
CInstrumentStatusService::Subscribe_AuxiliaryReading(
    grpc::CallbackServerContext* /*context*/,
    const status::Subscribe_AuxiliaryReading_Parameters*) {
    using CReadings = std::vector<CAuxReading>;
    return new CPropertyStream<status::Subscribe_AuxiliaryReading_Responses, CReadings>(
        server_.Instrument().State(), [](const CInstrumentState& s) { return s.auxReading; },
        [](const CReadings& readings, status::Subscribe_AuxiliaryReading_Responses* r) {
            // Each reading's state and value are copied field by field, keeping the order the
            // state holds them in.
            for (const CAuxReading& reading : readings) {
                auto* element = r->add_auxiliaryreading();
                element->mutable_state()->set_value(reading.state);
                element->mutable_value()->set_value(reading.value);
            }
        });
}

}  // namespace quorvel::remote
