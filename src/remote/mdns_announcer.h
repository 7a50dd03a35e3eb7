#pragma once

#include <mutex>
#include <string>
#include <vector>

struct AvahiThreadedPoll;
struct AvahiClient;
struct AvahiEntryGroup;

namespace quorvel::remote {

// Announces one server by mDNS as "<UUID>._sila._tcp" through the Avahi daemon, with its
// TXT records, for as long as it lives. Without the daemon the server works all the same
// and is found by address and port only.
class CMdnsAnnouncer {
public:
    CMdnsAnnouncer() = default;
    ~CMdnsAnnouncer();
    CMdnsAnnouncer(const CMdnsAnnouncer&) = delete;
    CMdnsAnnouncer& operator=(const CMdnsAnnouncer&) = delete;

    // txt: "key=value" records, each at most 255 bytes (longer ones are cut). 0 announced;
    // -1 discovery is off, and why says why.
    int Announce(const std::string& uuid, int port, const std::vector<std::string>& txt,
                 std::string* why);
    // New TXT records for the announcement (a renamed server); from any thread. 0 done;
    // -1 nothing is announced or Avahi refused them.
    int UpdateRecords(const std::vector<std::string>& txt);
    // The announcement ends (also when the announcer goes).
    void Withdraw();

private:
    void WithdrawLocked();

    std::mutex mutex_;  // the handles below, between the owner and gRPC threads
    std::string uuid_;
    AvahiThreadedPoll* poll_ = nullptr;
    AvahiClient* client_ = nullptr;
    AvahiEntryGroup* group_ = nullptr;
};

// The records a server's announcement carries: its version, name and description, and
// the certificate that clients trust, one PEM line a record ("ca0", "ca1", ...).
std::vector<std::string> AnnouncementRecords(const std::string& version, const std::string& name,
                                             const std::string& description,
                                             const std::string& certificatePem);

}  // namespace quorvel::remote
