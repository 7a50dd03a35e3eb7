#pragma once

#include <string>
#include <vector>

namespace quorvel::remote {

// A certificate and its private key, PEM-encoded.
struct CTlsPair {
    std::string certificatePem;
    std::string keyPem;
};

// The extension that carries the server's UUID in its certificate.
inline constexpr char kServerUuidOid[] = "1.3.6.1.4.1.58583";

// A self-signed certificate for a server: its UUID in the certificate, valid for the named
// hosts (host names or IP addresses) for a year. 0 made; -1 not (OpenSSL refused).
int MakeSelfSignedCertificate(const std::string& uuid, const std::vector<std::string>& hosts,
                              CTlsPair* out);

// The UUID a certificate carries; empty when it carries none or is not a certificate.
std::string ServerUuidOf(const std::string& certificatePem);

// The server's certificate in certPath and keyPath: read when both are there, carry the
// server's UUID and are not expired, else made and written (the key readable by the user
// alone). 0 read; 1 made and written; -1 not made; -2 not written.
int LoadOrMakeCertificate(const std::string& certPath, const std::string& keyPath,
                          const std::string& uuid, const std::vector<std::string>& hosts,
                          CTlsPair* out);

// Reads a certificate and key the operator named. 0 read; -1 a file is unreadable; -2 the
// key does not belong to the certificate (or either is not PEM).
int ReadCertificate(const std::string& certPath, const std::string& keyPath, CTlsPair* out);

}  // namespace quorvel::remote
