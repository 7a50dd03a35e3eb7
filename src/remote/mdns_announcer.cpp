#include "remote/mdns_announcer.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>
#include <avahi-common/timeval.h>
#include <sys/time.h>

namespace quorvel::remote {

namespace {

constexpr size_t kMaxRecordBytes = 255;
constexpr char kServiceType[] = "_sila._tcp";

// At most kMaxRecordBytes, never cutting a UTF-8 character in two.
std::string Cut(std::string record) {
    if (record.size() <= kMaxRecordBytes) return record;
    size_t end = kMaxRecordBytes;
    while (end > 0 && (static_cast<unsigned char>(record[end]) & 0xC0) == 0x80)
        --end;
    record.resize(end);
    return record;
}

// Avahi's list of the records, in their order; the caller frees it.
AvahiStringList* RecordList(const std::vector<std::string>& txt) {
    AvahiStringList* records = nullptr;
    for (auto it = txt.rbegin(); it != txt.rend(); ++it)
        records = avahi_string_list_add(records, Cut(*it).c_str());
    return records;
}

}  // namespace

std::vector<std::string> AnnouncementRecords(const std::string& version, const std::string& name,
                                             const std::string& description,
                                             const std::string& certificatePem) {
    std::vector<std::string> records = {Cut("version=" + version), Cut("server_name=" + name),
                                        Cut("description=" + description)};
    size_t at = 0;
    for (int i = 0; at < certificatePem.size(); ++i) {
        size_t end = certificatePem.find('\n', at);
        if (end == std::string::npos) end = certificatePem.size();
        records.push_back(
            Cut("ca" + std::to_string(i) + "=" + certificatePem.substr(at, end - at)));
        at = end + 1;
    }
    return records;
}

// Avahi calls these on its poll thread, with the poll's lock held (a client's first state
// also from avahi_client_new, on the thread that makes it).
struct CAvahiEvents {
    static void ClientState(AvahiClient* client, AvahiClientState state, void* self) {
        auto* announcer = static_cast<CMdnsAnnouncer*>(self);
        switch (state) {
            case AVAHI_CLIENT_S_RUNNING:
                announcer->Publish(client);
                break;
            case AVAHI_CLIENT_S_COLLISION:
            case AVAHI_CLIENT_S_REGISTERING:
                // The host is renamed: the records go and come back once it runs again.
                if (announcer->group_ != nullptr) avahi_entry_group_reset(announcer->group_);
                break;
            case AVAHI_CLIENT_FAILURE:
                // A daemon that went away is waited for with a new client.
                announcer->ReconnectSoon();
                break;
            case AVAHI_CLIENT_CONNECTING:
                break;
        }
    }
    static void Reconnect(AvahiTimeout* /*timeout*/, void* self) {
        static_cast<CMdnsAnnouncer*>(self)->Connect();
    }
};

CMdnsAnnouncer::~CMdnsAnnouncer() {
    Withdraw();
}

void CMdnsAnnouncer::Withdraw() {
    const std::lock_guard<std::mutex> guard(mutex_);
    WithdrawLocked();
}

void CMdnsAnnouncer::WithdrawLocked() {
    if (poll_ != nullptr) avahi_threaded_poll_stop(poll_);
    // Freeing the client frees its entry group; freeing the poll frees its timeout.
    if (client_ != nullptr) avahi_client_free(client_);
    if (poll_ != nullptr) avahi_threaded_poll_free(poll_);
    poll_ = nullptr;
    client_ = nullptr;
    group_ = nullptr;
    reconnect_ = nullptr;
}

// A new client in place of any old one; it waits for a daemon that does not run yet, and
// without a system bus it is tried again.
void CMdnsAnnouncer::Connect() {
    if (client_ != nullptr) avahi_client_free(client_);
    client_ = nullptr;
    group_ = nullptr;
    int error = 0;
    client_ = avahi_client_new(avahi_threaded_poll_get(poll_), AVAHI_CLIENT_NO_FAIL,
                               CAvahiEvents::ClientState, this, &error);
    if (client_ == nullptr) ReconnectSoon();
}

void CMdnsAnnouncer::ReconnectSoon() {
    const AvahiPoll* api = avahi_threaded_poll_get(poll_);
    timeval when{};
    avahi_elapse_time(&when, 1000, 0);
    if (reconnect_ == nullptr) {
        reconnect_ = api->timeout_new(api, &when, CAvahiEvents::Reconnect, this);
    } else {
        api->timeout_update(reconnect_, &when);
    }
}

void CMdnsAnnouncer::Publish(AvahiClient* client) {
    if (group_ == nullptr) group_ = avahi_entry_group_new(client, nullptr, nullptr);
    if (group_ == nullptr || !avahi_entry_group_is_empty(group_)) return;
    AvahiStringList* records = RecordList(records_);
    const int added = avahi_entry_group_add_service_strlst(
        group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, static_cast<AvahiPublishFlags>(0),
        uuid_.c_str(), kServiceType, nullptr, nullptr, static_cast<uint16_t>(port_), records);
    avahi_string_list_free(records);
    if (added == 0) avahi_entry_group_commit(group_);
}

int CMdnsAnnouncer::Announce(const std::string& uuid, int port, const std::vector<std::string>& txt,
                             std::string* why) {
    const std::lock_guard<std::mutex> guard(mutex_);
    WithdrawLocked();
    uuid_ = uuid;
    port_ = port;
    records_ = txt;
    poll_ = avahi_threaded_poll_new();
    if (poll_ != nullptr) Connect();
    if (poll_ == nullptr || avahi_threaded_poll_start(poll_) < 0) {
        *why = "no mDNS event loop";
        WithdrawLocked();
        return -1;
    }
    avahi_threaded_poll_lock(poll_);
    const bool running =
        client_ != nullptr && avahi_client_get_state(client_) == AVAHI_CLIENT_S_RUNNING;
    avahi_threaded_poll_unlock(poll_);
    return running ? 0 : 1;
}

void CMdnsAnnouncer::UpdateRecords(const std::vector<std::string>& txt) {
    const std::lock_guard<std::mutex> guard(mutex_);
    if (poll_ == nullptr) return;
    avahi_threaded_poll_lock(poll_);
    records_ = txt;
    if (group_ != nullptr && !avahi_entry_group_is_empty(group_)) {
        AvahiStringList* records = RecordList(txt);
        avahi_entry_group_update_service_txt_strlst(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                    static_cast<AvahiPublishFlags>(0),
                                                    uuid_.c_str(), kServiceType, nullptr, records);
        avahi_string_list_free(records);
    }
    avahi_threaded_poll_unlock(poll_);
}

}  // namespace quorvel::remote
