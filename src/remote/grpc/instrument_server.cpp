/*
 * Sets up and runs the SiLA server for one instrument. Start makes the private folder, loads or
 * creates the server identity, prepares TLS, starts listening and announces the server by mDNS.
 * The identity must be loaded before TLS, because a made certificate is bound to the identity's
 * UUID. The announcement records are refreshed whenever the server is renamed, and Shutdown undoes
 * the steps starting with the announcement.
 */
#include "remote/grpc/instrument_server.h"

#include "platform/program_version.h"

namespace quorvel::remote {

CInstrumentServer::CInstrumentServer(CInstrumentController& controller, COwnerThread& owner,
                                     std::string port, std::string key)
    : remote_(controller, owner, std::move(port)), key_(std::move(key)) {}

CInstrumentServer::~CInstrumentServer() = default;

// Leaves listen untouched when plaintext was asked for or the operator supplied a certificate.
// Otherwise it loads or makes a certificate pair next to the identity file and remembers its path.
// A loader result of -1 means the certificate could not be made; any other negative result means
// the files could not be written.
int CInstrumentServer::PrepareTls(const CServeSettings& settings, const std::string& base,
                                  CListenOptions* listen, std::string* complaint) {
    if (listen->insecure || !listen->tls.certificatePem.empty()) return 0;
    const int rc = LoadOrMakeCertificate(base + ".crt", base + ".key", identity_.uuid,
                                         settings.hosts, &listen->tls);
    if (rc < 0) {
        *complaint = rc == -1 ? "could not make a certificate"
                              : "could not write the certificate and key in " + settings.folder;
        return -1;
    }
    madeCertificate_ = base + ".crt";
    return 0;
}

int CInstrumentServer::Start(const CServeSettings& settings, std::string* complaint) {
    if (MakePrivateFolder(settings.folder) != 0) {
        *complaint = "cannot make the folder " + settings.folder;
        return -1;
    }
    const std::string identityPath = IdentityPath(settings.folder, key_);
    const std::string name = remote_.ModelName() + " on " + remote_.Port();
    // The shown name is cut to kMaxServerNameLength characters.
    if (LoadServerIdentity(identityPath, name.substr(0, kMaxServerNameLength), &identity_) != 0) {
        *complaint = "cannot write " + identityPath;
        return -1;
    }
    // Drops the last seven characters, the ".server" suffix: "dir/k.server" gives "dir/k", hence
    // "dir/k.crt" and "dir/k.key".
    const std::string base = identityPath.substr(0, identityPath.size() - 7);  // ".server"
    // A copy, so a made certificate fills only this start's options and the settings stay as
    // given.
    CListenOptions listen = settings.listen;
    if (PrepareTls(settings, base, &listen, complaint) != 0) return -1;
    server_ = std::make_unique<CSilaServer>(remote_, identity_, identityPath);
    // The certificate is captured by value, so announcements after a rename keep advertising the
    // same certificate.
    server_->State().OnRenamed([this, pem = listen.tls.certificatePem](const std::string& renamed) {
        announcer_.UpdateRecords(Records(renamed, pem));
    });
    if (server_->Start(listen) != 0) {
        // Dropped on failure, so Port() then reports 0 and Lock() null.
        server_.reset();
        *complaint = "cannot listen on " + ListenTarget(listen.address, listen.port) +
                     " (taken, or not an address of this machine)";
        return -1;
    }
    Announce(listen);
    return 0;
}

std::vector<std::string> CInstrumentServer::Records(const std::string& name,
                                                    const std::string& certificatePem) const {
    return AnnouncementRecords(kProgramVersion, name, remote_.Description(), certificatePem);
}

void CInstrumentServer::Announce(const CListenOptions& listen) {
    std::string why;
    const int rc = announcer_.Announce(identity_.uuid, server_->Port(),
                                       Records(identity_.name, listen.tls.certificatePem), &why);
    const std::string name = identity_.uuid + "._sila._tcp";
    // An announcer result of 0 means announced, 1 means waiting for the Avahi daemon, and anything
    // else leaves discovery off with the reason.
    discovery_ = rc == 0   ? "announced by mDNS as " + name
                 : rc == 1 ? "waiting for the Avahi daemon, then announced by mDNS as " + name
                           : "off: " + why;
}

void CInstrumentServer::Shutdown(int graceMs) {
    // The announcement is withdrawn first, so clients stop finding the server before remote_ is
    // closed and the calls are ended.
    announcer_.Withdraw();
    remote_.Close();
    if (server_) server_->Shutdown(graceMs);
}

}  // namespace quorvel::remote
