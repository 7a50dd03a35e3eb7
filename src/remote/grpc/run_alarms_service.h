/*
 * Declares the gRPC service for run alarms, whose four handlers share one CServerState.
 */
#pragma once

#include "RunAlarms.grpc.pb.h"
#include "remote/grpc/server_state.h"

namespace quorvel::remote {

namespace runalarms = sila2::com::quorvel::mixing::runalarms::v1;

// The instrument's current alarms, their acknowledgement, and the thresholds that raise them.
class CRunAlarmsService final : public runalarms::RunAlarms::CallbackService {
public:
    // Keeps a reference only; the CServerState must outlive the service.
    explicit CRunAlarmsService(CServerState& server) : server_(server) {}

    // AcknowledgeAlarm and SetAlarmThresholds are lock-protected; the subscription and the
    // threshold read are open to every client.
    grpc::ServerUnaryReactor* AcknowledgeAlarm(
        grpc::CallbackServerContext* context, const runalarms::AcknowledgeAlarm_Parameters* request,
        runalarms::AcknowledgeAlarm_Responses* response) override;
    grpc::ServerUnaryReactor* SetAlarmThresholds(
        grpc::CallbackServerContext* context,
        const runalarms::SetAlarmThresholds_Parameters* request,
        runalarms::SetAlarmThresholds_Responses* response) override;
    // Returns a self-owning stream reactor that frees itself when the call ends.
    grpc::ServerWriteReactor<runalarms::Subscribe_CurrentAlarms_Responses>* Subscribe_CurrentAlarms(
        grpc::CallbackServerContext* context,
        const runalarms::Subscribe_CurrentAlarms_Parameters* request) override;
    grpc::ServerUnaryReactor* Get_AlarmThresholds(
        grpc::CallbackServerContext* context,
        const runalarms::Get_AlarmThresholds_Parameters* request,
        runalarms::Get_AlarmThresholds_Responses* response) override;

private:
    CServerState& server_;
};

}  // namespace quorvel::remote
