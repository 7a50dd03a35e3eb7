/*
 * Builds, starts and stops the gRPC server that carries every SiLA feature service. Each service
 * is built on the shared state_, registered with the builder in Start, and served until Shutdown,
 * which the destructor also calls.
 */
#include "remote/grpc/sila_server.h"

#include <chrono>

namespace quorvel::remote {

std::string ListenTarget(const std::string& address, int port) {
    const bool ipv6 = address.find(':') != std::string::npos && address.front() != '[';
    return (ipv6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

// Accepts localhost, the IPv6 loopback with or without brackets, and any address starting with
// 127.
bool IsLoopbackAddress(const std::string& address) {
    return address == "localhost" || address == "::1" || address == "[::1]" ||
           address.rfind("127.", 0) == 0;
}

// Every service keeps a reference to state_, so state_ must be declared, and therefore built,
// before them.
CSilaServer::CSilaServer(CRemoteInstrument& instrument, CServerIdentity identity,
                         std::string identityPath)
    : state_(instrument, std::move(identity), std::move(identityPath)),
      silaService_(state_),
      lockController_(state_),
      stirring_(state_),
      hotPlate_(state_),
      program_(state_),
      recording_(state_),
      status_(state_),
      alarms_(state_),
      cancel_(state_),
      timer_(state_),
      auxReading_(state_) {}

CSilaServer::~CSilaServer() {
    if (server_) Shutdown(0);
}

int CSilaServer::Start(const CListenOptions& options) {
    std::shared_ptr<grpc::ServerCredentials> credentials;
    if (options.insecure) {
        credentials = grpc::InsecureServerCredentials();
    } else {
        grpc::SslServerCredentialsOptions ssl;
        ssl.pem_key_cert_pairs.push_back({options.tls.keyPem, options.tls.certificatePem});
        credentials = grpc::SslServerCredentials(ssl);
    }
    grpc::ServerBuilder builder;
    // gRPC writes the bound port into port_; it stays 0 when binding failed, which is checked
    // after the build.
    builder.AddListeningPort(ListenTarget(options.address, options.port), credentials, &port_);
    builder.SetMaxReceiveMessageSize(kMaxMessageBytes);
    builder.RegisterService(&silaService_);
    builder.RegisterService(&lockController_);
    builder.RegisterService(&stirring_);
    builder.RegisterService(&hotPlate_);
    builder.RegisterService(&program_);
    builder.RegisterService(&recording_);
    builder.RegisterService(&status_);
    builder.RegisterService(&alarms_);
    builder.RegisterService(&cancel_);
    builder.RegisterService(&timer_);
    builder.RegisterService(&auxReading_);
    server_ = builder.BuildAndStart();
    if (!server_ || port_ == 0) {
        server_.reset();
        return -1;
    }
    return 0;
}

void CSilaServer::Shutdown(int graceMs) {
    if (!server_) return;
    // Calls still running once graceMs has passed are cancelled, and Wait then blocks until the
    // shutdown completes. A second call to Shutdown returns at once because server_ is reset.
    server_->Shutdown(std::chrono::system_clock::now() + std::chrono::milliseconds(graceMs));
    server_->Wait();
    server_.reset();
}

}  // namespace quorvel::remote
