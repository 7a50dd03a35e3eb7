/*
 * Serves the run alarms feature over gRPC. Acknowledging an alarm and setting thresholds are
 * lock-protected commands that run on the instrument's owner thread. Reading the thresholds also
 * waits for that thread but skips the lock check. The current alarms stream from the instrument's
 * alarm list through a CPropertyStream, and two Fill overloads turn the lists into repeated SiLA
 * messages.
 */
#include "remote/grpc/run_alarms_service.h"

#include "remote/feature_ids.h"
#include "remote/grpc/property_stream.h"
#include "remote/grpc/sila_status.h"

namespace quorvel::remote {

namespace {

// Adds one repeated entry per alarm, in list order; an empty list sends a response with no alarms.
void Fill(const CRemoteAlarmList& list, runalarms::Subscribe_CurrentAlarms_Responses* r) {
    for (const CRemoteAlarm& alarm : list.alarms) {
        auto* s = r->add_currentalarms();
        s->mutable_id()->set_value(alarm.id);
        s->mutable_kind()->set_value(alarm.kind);
        s->mutable_time()->set_value(alarm.time);
        s->mutable_value()->set_value(alarm.value);
        s->mutable_setvalue()->set_value(alarm.setValue);
        s->mutable_detail()->set_value(alarm.detail);
        s->mutable_action()->set_value(alarm.action);
        s->mutable_clearedtime()->set_value(alarm.clearedTime);
        s->mutable_acknowledged()->set_value(alarm.acknowledged);
    }
}

void Fill(const std::vector<CRemoteThreshold>& thresholds,
          runalarms::Get_AlarmThresholds_Responses* r) {
    for (const CRemoteThreshold& t : thresholds) {
        auto* s = r->add_alarmthresholds();
        s->mutable_name()->set_value(t.name);
        s->mutable_value()->set_value(t.value);
    }
}

}  // namespace

grpc::ServerUnaryReactor* CRunAlarmsService::AcknowledgeAlarm(
    grpc::CallbackServerContext* context, const runalarms::AcknowledgeAlarm_Parameters* request,
    runalarms::AcknowledgeAlarm_Responses* /*response*/) {
    if (!request->has_alarmid()) {
        return AnswerNow(
            context, ValidationError(ParameterId(kRunAlarmsFeature, "AcknowledgeAlarm", "AlarmId"),
                                     "The parameter AlarmId is missing."));
    }
    // Copied out so the owner-thread lambda does not depend on the request.
    const int64_t id = request->alarmid().value();
    return AnswerOnOwner(context, server_,
                         [id](CRemoteInstrument& i) { return i.Alarms().Acknowledge(id); });
}

grpc::ServerUnaryReactor* CRunAlarmsService::SetAlarmThresholds(
    grpc::CallbackServerContext* context, const runalarms::SetAlarmThresholds_Parameters* request,
    runalarms::SetAlarmThresholds_Responses* /*response*/) {
    // Every entry is checked before anything is queued: one without a Name or a Value refuses the
    // whole request, and no threshold changes. An empty list passes through to SetThresholds as it
    // is.
    std::vector<CRemoteThreshold> changes;
    for (const auto& t : request->thresholds()) {
        if (!t.has_name() || !t.has_value()) {
            return AnswerNow(
                context,
                ValidationError(ParameterId(kRunAlarmsFeature, "SetAlarmThresholds", "Thresholds"),
                                "Each threshold needs its Name and Value."));
        }
        changes.push_back({t.name().value(), t.value().value()});
    }
    // The vector is moved into the lambda, which owns it until the owner thread runs the command.
    return AnswerOnOwner(context, server_, [changes = std::move(changes)](CRemoteInstrument& i) {
        return i.Alarms().SetThresholds(changes);
    });
}

grpc::ServerWriteReactor<runalarms::Subscribe_CurrentAlarms_Responses>*
CRunAlarmsService::Subscribe_CurrentAlarms(grpc::CallbackServerContext* /*context*/,
                                           const runalarms::Subscribe_CurrentAlarms_Parameters*) {
    // Here the watched state is the alarm list itself, so the pick returns it whole and each
    // change resends the full list. With no last function, the stream ends only on cancel or
    // shutdown.
    return new CPropertyStream<runalarms::Subscribe_CurrentAlarms_Responses, CRemoteAlarmList,
                               CRemoteAlarmList>(
        server_.Instrument().Alarms(), [](const CRemoteAlarmList& l) { return l; }, Fill);
}

// The thresholds belong to the owner thread; the read waits for it, as a command does, but
// needs no lock.
grpc::ServerUnaryReactor* CRunAlarmsService::Get_AlarmThresholds(
    grpc::CallbackServerContext* context, const runalarms::Get_AlarmThresholds_Parameters*,
    runalarms::Get_AlarmThresholds_Responses* response) {
    using CThresholds = std::vector<CRemoteThreshold>;
    return AnswerWithValue(
        context, server_.Instrument(),
        COwnerCall<CThresholds>{[](CRemoteInstrument& i, CThresholds* found) {
                                    *found = i.Alarms().Thresholds();
                                    // An empty error means success, so the thresholds that were
                                    // found are filled into the response.
                                    return CRemoteError{};
                                },
                                [response](const CThresholds& found) { Fill(found, response); }});
}

}  // namespace quorvel::remote
