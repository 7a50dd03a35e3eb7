/*
 * Makes, stores and reloads the server's self-signed TLS certificate and key with OpenSSL, tying
 * the certificate to the server's UUID through an extension. LoadOrMakeCertificate reuses a stored
 * pair only when it parses, the key fits, it is valid for more than a day and it carries the same
 * UUID; otherwise Sign builds a fresh one and both files are written back, the key to a file only
 * its owner can read.
 */
#include "remote/tls_certificate.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/atomic_file.h"
#include "platform/unique_fd.h"

namespace quorvel::remote {

namespace {

// Deleter that calls the given OpenSSL free function, so each handle below is released on every
// return path.
template <class T, void (*Free)(T*)>
struct CFreeWith {
    void operator()(T* p) const { Free(p); }
};
using CKey = std::unique_ptr<EVP_PKEY, CFreeWith<EVP_PKEY, EVP_PKEY_free>>;
using CCert = std::unique_ptr<X509, CFreeWith<X509, X509_free>>;
using CBio = std::unique_ptr<BIO, CFreeWith<BIO, BIO_free_all>>;
using CObject = std::unique_ptr<ASN1_OBJECT, CFreeWith<ASN1_OBJECT, ASN1_OBJECT_free>>;
using COctets =
    std::unique_ptr<ASN1_OCTET_STRING, CFreeWith<ASN1_OCTET_STRING, ASN1_OCTET_STRING_free>>;
using CExtension = std::unique_ptr<X509_EXTENSION, CFreeWith<X509_EXTENSION, X509_EXTENSION_free>>;

constexpr size_t kMaxPemBytes = 64 * 1024;
constexpr long kValidSeconds = 365L * 24 * 3600;

// An empty result means failure, which MakeSelfSignedCertificate checks.
std::string PemOf(int (*write)(BIO*, const void*), const void* what) {
    const CBio bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get(), what) != 1) return {};
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

int WriteCert(BIO* bio, const void* cert) {
    return PEM_write_bio_X509(bio, static_cast<X509*>(const_cast<void*>(cert)));
}

// No cipher and no password, so the key PEM is plain text and its file must stay private.
int WriteKey(BIO* bio, const void* key) {
    return PEM_write_bio_PrivateKey(bio, static_cast<EVP_PKEY*>(const_cast<void*>(key)), nullptr,
                                    nullptr, 0, nullptr, nullptr);
}

CCert ReadCert(const std::string& pem) {
    const CBio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return CCert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

CKey ReadKey(const std::string& pem) {
    const CBio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return CKey(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

// The context names the certificate as its own issuer and subject; the subject key identifier
// "hash" reads its public key, so Sign sets the key first.
bool AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    const CExtension ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// The UUID as the extension's raw contents, as clients read it.
bool AddUuidExtension(X509* cert, const std::string& uuid) {
    const CObject oid(OBJ_txt2obj(kServerUuidOid, 1));
    const COctets octets(ASN1_OCTET_STRING_new());
    if (!oid || !octets ||
        ASN1_OCTET_STRING_set(octets.get(), reinterpret_cast<const unsigned char*>(uuid.data()),
                              static_cast<int>(uuid.size())) != 1) {
        return false;
    }
    const CExtension ext(X509_EXTENSION_create_by_OBJ(nullptr, oid.get(), 0, octets.get()));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

bool IsIpAddress(const std::string& host) {
    // Only digits and dots counts as IPv4 and any colon as IPv6; anything else is a DNS name.
    return host.find_first_not_of("0123456789.") == std::string::npos ||
           host.find(':') != std::string::npos;
}

std::string AltNames(const std::vector<std::string>& hosts) {
    std::string names;
    for (const std::string& host : hosts) {
        if (host.empty() || host.find_first_of(",\n") != std::string::npos) continue;
        if (!names.empty()) names += ',';
        names += (IsIpAddress(host) ? "IP:" : "DNS:") + host;
    }
    return names;
}

bool Sign(X509* cert, EVP_PKEY* key, const std::string& uuid,
          const std::vector<std::string>& hosts) {
    X509_NAME* name = X509_get_subject_name(cert);
    const auto add = [name](const char* field, const char* value) {
        return X509_NAME_add_entry_by_txt(name, field, MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char*>(value), -1, -1,
                                          0) == 1;
    };
    const std::string altNames = AltNames(hosts);
    // Version value 2 means X.509 v3. The chain stops at the first failing step; validity starts
    // 12 hours back, so a client clock up to 12 hours behind still accepts it, and runs one year;
    // issuer equals subject, and signing comes last so it covers every extension.
    return X509_set_version(cert, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(cert), 1) &&
           X509_gmtime_adj(X509_getm_notBefore(cert), -12 * 3600) != nullptr &&
           X509_gmtime_adj(X509_getm_notAfter(cert), kValidSeconds) != nullptr &&
           X509_set_pubkey(cert, key) == 1 && add("O", "Quorvel station") && add("CN", "SiLA2") &&
           X509_set_issuer_name(cert, name) == 1 &&
           AddExtension(cert, NID_basic_constraints, "critical,CA:FALSE") &&
           AddExtension(cert, NID_key_usage,
                        "critical,digitalSignature,keyEncipherment,keyCertSign") &&
           AddExtension(cert, NID_ext_key_usage, "serverAuth,clientAuth") &&
           AddExtension(cert, NID_subject_key_identifier, "hash") &&
           (altNames.empty() || AddExtension(cert, NID_subject_alt_name, altNames)) &&
           AddUuidExtension(cert, uuid) && X509_sign(cert, key, EVP_sha256()) > 0;
}

// The key is never readable by others, not even for a moment.
int WritePrivateFile(const std::string& path, const std::string& bytes) {
    // A temporary file renamed over path, so path holds either the old key or the whole new one.
    const std::string temporary = path + ".new";
    unlink(temporary.c_str());
    // O_EXCL after the unlink forces a newly created file, and fchmod sets exactly 0600 whatever
    // the umask.
    const CUniqueFd fd(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.IsOpen() || fchmod(fd.Get(), 0600) != 0) return -1;
    const ssize_t written = write(fd.Get(), bytes.data(), bytes.size());
    if (written != static_cast<ssize_t>(bytes.size()) || fsync(fd.Get()) != 0) return -1;
    return rename(temporary.c_str(), path.c_str()) == 0 ? 0 : -1;
}

bool StillValid(X509* cert) {
    // A certificate expiring within 24 hours counts as expired and is remade; a comparison error
    // also counts as not valid.
    time_t soon = time(nullptr) + 24 * 3600;
    return X509_cmp_time(X509_get0_notAfter(cert), &soon) > 0;
}

bool KeyFits(X509* cert, EVP_PKEY* key) {
    return X509_check_private_key(cert, key) == 1;
}

bool ReadPair(const std::string& certPath, const std::string& keyPath, CTlsPair* out) {
    bool truncated = false;
    // Both files must be readable and within 64 KiB; a truncated read fails.
    return ReadFileHead(certPath, kMaxPemBytes, &out->certificatePem, &truncated) == 0 &&
           !truncated && ReadFileHead(keyPath, kMaxPemBytes, &out->keyPem, &truncated) == 0 &&
           !truncated;
}

}  // namespace

int MakeSelfSignedCertificate(const std::string& uuid, const std::vector<std::string>& hosts,
                              CTlsPair* out) {
    const CKey key(EVP_EC_gen("P-256"));
    const CCert cert(X509_new());
    if (!key || !cert || !Sign(cert.get(), key.get(), uuid, hosts)) return -1;
    out->certificatePem = PemOf(WriteCert, cert.get());
    out->keyPem = PemOf(WriteKey, key.get());
    return out->certificatePem.empty() || out->keyPem.empty() ? -1 : 0;
}

std::string ServerUuidOf(const std::string& certificatePem) {
    const CCert cert = ReadCert(certificatePem);
    const CObject oid(OBJ_txt2obj(kServerUuidOid, 1));
    if (!cert || !oid) return {};
    // The UUID is the raw bytes of the first extension with that OID; empty when the PEM does not
    // parse or has none.
    const int at = X509_get_ext_by_OBJ(cert.get(), oid.get(), -1);
    if (at < 0) return {};
    const ASN1_OCTET_STRING* data = X509_EXTENSION_get_data(X509_get_ext(cert.get(), at));
    return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(data)),
                       static_cast<size_t>(ASN1_STRING_length(data)));
}

int LoadOrMakeCertificate(const std::string& certPath, const std::string& keyPath,
                          const std::string& uuid, const std::vector<std::string>& hosts,
                          CTlsPair* out) {
    CTlsPair read;
    if (ReadPair(certPath, keyPath, &read)) {
        const CCert cert = ReadCert(read.certificatePem);
        const CKey key = ReadKey(read.keyPem);
        // A new key stored without its certificate fails KeyFits on the next start, and a new
        // server UUID fails the last check; either makes a new pair.
        if (cert && key && KeyFits(cert.get(), key.get()) && StillValid(cert.get()) &&
            ServerUuidOf(read.certificatePem) == uuid) {
            *out = read;
            return 0;
        }
    }
    if (MakeSelfSignedCertificate(uuid, hosts, out) != 0) return -1;
    // -2 leaves out holding the new pair, usable now but not stored; 1 means made and stored.
    if (WritePrivateFile(keyPath, out->keyPem) != 0 ||
        ReplaceFile(certPath, out->certificatePem) != 0) {
        return -2;
    }
    return 1;
}

int ReadCertificate(const std::string& certPath, const std::string& keyPath, CTlsPair* out) {
    if (!ReadPair(certPath, keyPath, out)) return -1;
    const CCert cert = ReadCert(out->certificatePem);
    const CKey key = ReadKey(out->keyPem);
    // -1 when a file is unreadable or too large, -2 when one does not parse or the key does not
    // fit; expiry and UUID are not checked.
    return cert && key && KeyFits(cert.get(), key.get()) ? 0 : -2;
}

}  // namespace quorvel::remote
