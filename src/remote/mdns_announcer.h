#pragma once

#include <mutex>
#include <string>
#include <vector>

struct AvahiThreadedPoll;
struct AvahiClient;
struct AvahiEntryGroup;
struct AvahiTimeout;

namespace quorvel::remote {

// Announces one server by mDNS as "<UUID>._sila._tcp" through the Avahi daemon, with its
// TXT records, for as long as it lives. A daemon that starts later, or restarts, gets the
// announcement when it runs. Without the daemon the server works all the same and is found
// by address and port only.
class CMdnsAnnouncer {
public:
    CMdnsAnnouncer() = default;
    ~CMdnsAnnouncer();
    CMdnsAnnouncer(const CMdnsAnnouncer&) = delete;
    CMdnsAnnouncer& operator=(const CMdnsAnnouncer&) = delete;

    // txt: "key=value" records, each at most 255 bytes (longer ones are cut). 0 announced;
    // 1 the daemon (or the system bus) is not there yet, the announcement follows once it
    // is; -1 discovery is off, and why says why.
    int Announce(const std::string& uuid, int port, const std::vector<std::string>& txt,
                 std::string* why);
    // New TXT records for the announcement (a renamed server); from any thread. They are
    // also the records of any later announcement.
    void UpdateRecords(const std::vector<std::string>& txt);
    // The announcement ends (also when the announcer goes).
    void Withdraw();

private:
    friend struct CAvahiEvents;

    void Connect();
    void Publish(AvahiClient* client);
    void ReconnectSoon();
    void WithdrawLocked();

    std::mutex mutex_;  // Announce, UpdateRecords and Withdraw, between owner and gRPC threads
    // Written before the poll runs; then only with the poll's lock held, which its own
    // thread holds while it calls back.
    std::string uuid_;
    int port_ = 0;
    std::vector<std::string> records_;
    AvahiThreadedPoll* poll_ = nullptr;
    AvahiClient* client_ = nullptr;
    AvahiEntryGroup* group_ = nullptr;
    AvahiTimeout* reconnect_ = nullptr;
};

// The records a server's announcement carries: its version, name and description, and
// the certificate that clients trust, one PEM line a record ("ca0", "ca1", ...).
std::vector<std::string> AnnouncementRecords(const std::string& version, const std::string& name,
                                             const std::string& description,
                                             const std::string& certificatePem);

}  // namespace quorvel::remote
