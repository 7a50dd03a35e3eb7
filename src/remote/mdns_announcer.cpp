#include "remote/mdns_announcer.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

namespace quorvel::remote {

namespace {

constexpr size_t kMaxRecordBytes = 255;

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

CMdnsAnnouncer::~CMdnsAnnouncer() {
    Withdraw();
}

void CMdnsAnnouncer::Withdraw() {
    const std::lock_guard<std::mutex> guard(mutex_);
    WithdrawLocked();
}

void CMdnsAnnouncer::WithdrawLocked() {
    if (poll_ != nullptr) avahi_threaded_poll_stop(poll_);
    // Freeing the client frees its entry group.
    if (client_ != nullptr) avahi_client_free(client_);
    if (poll_ != nullptr) avahi_threaded_poll_free(poll_);
    poll_ = nullptr;
    client_ = nullptr;
    group_ = nullptr;
}

int CMdnsAnnouncer::Announce(const std::string& uuid, int port, const std::vector<std::string>& txt,
                             std::string* why) {
    const std::lock_guard<std::mutex> guard(mutex_);
    WithdrawLocked();
    uuid_ = uuid;
    poll_ = avahi_threaded_poll_new();
    if (poll_ == nullptr) {
        *why = "no mDNS event loop";
        return -1;
    }
    int error = 0;
    client_ = avahi_client_new(avahi_threaded_poll_get(poll_), static_cast<AvahiClientFlags>(0),
                               nullptr, nullptr, &error);
    if (client_ == nullptr || avahi_client_get_state(client_) != AVAHI_CLIENT_S_RUNNING) {
        *why = std::string("the Avahi daemon is not reachable (") + avahi_strerror(error) + ")";
        WithdrawLocked();
        return -1;
    }
    AvahiStringList* records = RecordList(txt);
    group_ = avahi_entry_group_new(client_, nullptr, nullptr);
    const int added = group_ == nullptr
                          ? -1
                          : avahi_entry_group_add_service_strlst(
                                group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                static_cast<AvahiPublishFlags>(0), uuid.c_str(), "_sila._tcp",
                                nullptr, nullptr, static_cast<uint16_t>(port), records);
    avahi_string_list_free(records);
    if (added < 0 || avahi_entry_group_commit(group_) < 0 || avahi_threaded_poll_start(poll_) < 0) {
        *why = std::string("Avahi refused the announcement (") +
               avahi_strerror(avahi_client_errno(client_)) + ")";
        WithdrawLocked();
        return -1;
    }
    return 0;
}

int CMdnsAnnouncer::UpdateRecords(const std::vector<std::string>& txt) {
    const std::lock_guard<std::mutex> guard(mutex_);
    if (group_ == nullptr) return -1;
    AvahiStringList* records = RecordList(txt);
    avahi_threaded_poll_lock(poll_);
    const int rc = avahi_entry_group_update_service_txt_strlst(
        group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, static_cast<AvahiPublishFlags>(0),
        uuid_.c_str(), "_sila._tcp", nullptr, records);
    avahi_threaded_poll_unlock(poll_);
    avahi_string_list_free(records);
    return rc < 0 ? -1 : 0;
}

}  // namespace quorvel::remote
