#pragma once

#include <memory>
#include <string>

#include "remote/grpc/auxiliary_reading_service.h"
#include "remote/grpc/cancel_controller_service.h"
#include "remote/grpc/countdown_timer_service.h"
#include "remote/grpc/hot_plate_service.h"
#include "remote/grpc/instrument_status_service.h"
#include "remote/grpc/lock_controller_service.h"
#include "remote/grpc/recording_service.h"
#include "remote/grpc/run_alarms_service.h"
#include "remote/grpc/server_state.h"
#include "remote/grpc/sila_service.h"
#include "remote/grpc/step_program_service.h"
#include "remote/grpc/stirring_service.h"
#include "remote/tls_certificate.h"

namespace quorvel::remote {

// Where and how a server listens.
struct CListenOptions {
    std::string address = "0.0.0.0";  // an IPv4 or IPv6 address, or a host name
    int port = 50052;                 // 0: any free port
    bool insecure = false;            // plaintext; the caller allows it on loopback only
    CTlsPair tls;                     // the certificate and key otherwise
};

// Messages beyond this are refused before a service sees them.
inline constexpr int kMaxMessageBytes = 1 << 20;

// One instrument as a server of its own: its services on gRPC's threads, reaching the
// instrument only through its owner thread.
class CSilaServer {
public:
    CSilaServer(CRemoteInstrument& instrument, CServerIdentity identity, std::string identityPath);
    ~CSilaServer();
    CSilaServer(const CSilaServer&) = delete;
    CSilaServer& operator=(const CSilaServer&) = delete;

    // 0 listening; -1 not (the port is taken or the address is not this machine's).
    int Start(const CListenOptions& options);
    int Port() const { return port_; }
    CServerState& State() { return state_; }

    // Ends every call, open subscriptions included, and waits until they have ended; a
    // command still running after graceMs is cancelled. Close the instrument first, or
    // keep its owner thread running meanwhile: commands are answered there.
    void Shutdown(int graceMs);

private:
    CServerState state_;
    CSiLAServiceService silaService_;
    CLockControllerService lockController_;
    CStirringService stirring_;
    CHotPlateService hotPlate_;
    CStepProgramService program_;
    CRecordingService recording_;
    CInstrumentStatusService status_;
    CRunAlarmsService alarms_;
    CCancelControllerService cancel_;
    CCountdownTimerService timer_;
    CAuxiliaryReadingService auxReading_;
    std::unique_ptr<grpc::Server> server_;
    int port_ = 0;
};

// "host:port" as gRPC takes it (an IPv6 address in brackets).
std::string ListenTarget(const std::string& address, int port);
// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackAddress(const std::string& address);

}  // namespace quorvel::remote
