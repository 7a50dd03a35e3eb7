#pragma once

#include <memory>
#include <string>
#include <vector>

#include "remote/grpc/sila_server.h"
#include "remote/mdns_announcer.h"
#include "remote/remote_instrument.h"

namespace quorvel::remote {

// How the servers of a station or tool are set up.
struct CServeSettings {
    std::string folder;              // identities and made certificates (made, private)
    CListenOptions listen;           // listen.tls: the operator's certificate, or empty to make one
    std::vector<std::string> hosts;  // the names a made certificate is valid for
};

// One controller served: its mapping, who the server is (kept in the folder under the
// instrument's key) and the server itself. Made and started on the controller's owner
// thread.
class CInstrumentServer {
public:
    // port: shown to clients; key: names the server's files (the instrument's stable port).
    CInstrumentServer(CInstrumentController& controller, COwnerThread& owner, std::string port,
                      std::string key);
    ~CInstrumentServer();
    CInstrumentServer(const CInstrumentServer&) = delete;
    CInstrumentServer& operator=(const CInstrumentServer&) = delete;

    // 0 serving; -1 not, with the reason.
    int Start(const CServeSettings& settings, std::string* complaint);
    // Ends every call and waits for them to end, at most graceMs for a command under way
    // on another thread than this one; calls still waiting for the owner thread are
    // answered at once, so the owner thread itself may shut its servers down.
    void Shutdown(int graceMs);

    int Port() const { return server_ ? server_->Port() : 0; }
    CRemoteInstrument& Instrument() { return remote_; }
    // Who holds the server; null before it started.
    CLockState* Lock() { return server_ ? &server_->State().Lock() : nullptr; }
    const CServerIdentity& Identity() const { return identity_; }
    // The certificate the server shows; empty when it is plaintext or the operator's own.
    const std::string& MadeCertificatePath() const { return madeCertificate_; }
    // "announced by mDNS as UUID._sila._tcp", or why discovery is off.
    const std::string& Discovery() const { return discovery_; }

private:
    int PrepareTls(const CServeSettings& settings, const std::string& base, CListenOptions* listen,
                   std::string* complaint);
    void Announce(const CListenOptions& listen);
    // The announcement's TXT records under this name.
    std::vector<std::string> Records(const std::string& name,
                                     const std::string& certificatePem) const;

    CRemoteInstrument remote_;
    const std::string key_;
    CServerIdentity identity_;
    std::string madeCertificate_;
    std::string discovery_;
    std::unique_ptr<CSilaServer> server_;
    CMdnsAnnouncer announcer_;
};

}  // namespace quorvel::remote
