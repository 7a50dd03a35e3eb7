/*
 * Writes one run's files on the calling thread. Open makes the CSV under a name no other file has,
 * writes and syncs its header, and writes the facts file as "running". Append writes sample lines
 * and marks them unsynced, and SyncIfDue, timed by MsUntilSync, syncs them with fdatasync.
 * AppendEvent opens the events file at its first event and syncs after each line. Close adds the
 * closing empty line, runs fsync and writes the facts as "ended". A failure closes the CSV through
 * Fail, so later Appends do nothing, while Close still notes the run's end.
 */
#include "engine/journal/journal_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/local_time.h"
#include "platform/program_dir.h"

namespace quorvel {

namespace {

// Loops over partial writes and retries when a signal interrupts. A write of zero bytes counts as
// failure, so the loop cannot spin.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Maps each character that is not a letter, digit or '-' to '_': "Mag 3/B" becomes "Mag_3_B". An
// empty result becomes "instrument".
std::string SafeName(const std::string& text) {
    std::string name;
    for (const char c : text)
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
    return name.empty() ? "instrument" : name;
}

// A name of its own: two runs that start in the same second never share a file.
CUniqueFd CreateCsv(const std::string& base, std::string* path, int* error) {
    // Tries base.csv, then base_2.csv up to base_99.csv. O_EXCL makes a taken name fail with
    // EEXIST, and any other error ends the search at once.
    for (int n = 1; n < 100; ++n) {
        *path = base + (n == 1 ? "" : "_" + std::to_string(n)) + ".csv";
        CUniqueFd fd(open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644));
        if (fd.IsOpen() || errno != EEXIST) {
            *error = errno;
            return fd;
        }
    }
    *error = EEXIST;
    return CUniqueFd();
}

// Cuts the four characters of ".csv" that CreateCsv always appends, so "x_2.csv" gives "x_2" plus
// the suffix.
std::string FactsPathOf(const std::string& csvPath) {
    return csvPath.substr(0, csvPath.size() - 4) + kRunFactsSuffix;
}

std::string EventsPathOf(const std::string& csvPath) {
    return csvPath.substr(0, csvPath.size() - 4) + kRunEventsSuffix;
}

}  // namespace

void CJournalFile::Open(const CJournalStart& start) {
    facts_ = start.facts;
    samples_ = 0;
    // Each Open clears the counters and flags the previous run left behind.
    eventsFd_.Reset();
    eventsFailed_ = false;
    alarms_ = 0;
    otherEvents_ = 0;
    failed_ = false;
    unsynced_ = false;
    csvPath_.clear();
    // When the folder cannot be made, csvPath_ stays empty and inRun_ stays false, so a later
    // Close does nothing.
    if (!EnsureDirectory(start.folder)) {
        Fail(start.folder + ": " + ErrnoText(errno));
        return;
    }
    const CLocalTime at = LocalTimeOf(start.epoch);
    const std::string& folder = start.folder;
    // Adds '/' only when it is missing. An empty folder leaves the name relative to the working
    // directory.
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    int error = 0;
    fd_ =
        CreateCsv(dir + SafeName(start.instrument) + "_" + FormatFileStamp(at), &csvPath_, &error);
    if (!fd_.IsOpen()) {
        Fail(csvPath_ + ": " + ErrnoText(error));
        return;
    }
    // Set before the header is written, so a failure from here on still lets Close note the run's
    // end.
    inRun_ = true;
    SetFact(&facts_, "csv", csvPath_);
    SetFact(&facts_, "started", FormatDateTime(at));
    SetFact(&facts_, "started_epoch", std::to_string(start.epoch));
    // Syncs the header at once, so the file exists with its first line even if the process dies
    // before the first timed sync.
    if (!WriteAll(fd_.Get(), start.header) || !Sync(fdatasync)) {
        Fail(csvPath_ + ": " + ErrnoText(errno));
        return;
    }
    WriteFacts("running");
}

void CJournalFile::Append(const std::string& line) {
    if (!fd_.IsOpen()) return;
    if (!WriteAll(fd_.Get(), line)) {
        Fail(csvPath_ + ": " + ErrnoText(errno));
        return;
    }
    ++samples_;
    unsynced_ = true;
}

// Events are rare and matter: each is synced at once. A failure of the events file is told
// once and leaves the samples' file alone.
void CJournalFile::AppendEvent(const CJournalEvent& event) {
    if (!inRun_ || eventsFailed_) return;
    const std::string path = EventsPathOf(csvPath_);
    if (!eventsFd_.IsOpen() && !OpenEvents(event.header)) return;
    // A failed write or sync of an event disables the events file for the rest of the run. The CSV
    // keeps going.
    if (!WriteAll(eventsFd_.Get(), event.line) || fdatasync(eventsFd_.Get()) != 0) {
        eventsFailed_ = true;
        eventsFd_.Reset();
        hooks_.failed(path + ": " + ErrnoText(errno));
        return;
    }
    // Increments whichever counter fits the event's kind.
    ++(event.alarm ? alarms_ : otherEvents_);
    SetFact(&facts_, "events", path);
    SetFact(&facts_, "alarms", std::to_string(alarms_));
    SetFact(&facts_, "other_events", std::to_string(otherEvents_));
    WriteFacts("running");
}

bool CJournalFile::OpenEvents(const std::string& header) {
    const std::string path = EventsPathOf(csvPath_);
    eventsFd_ =
        CUniqueFd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644));
    if (eventsFd_.IsOpen() && WriteAll(eventsFd_.Get(), header)) return true;
    eventsFailed_ = true;
    eventsFd_.Reset();
    hooks_.failed(path + ": " + ErrnoText(errno));
    return false;
}

void CJournalFile::SyncIfDue(int everyMs) {
    if (MsUntilSync(everyMs) != 0) return;
    if (!Sync(fdatasync)) Fail(csvPath_ + ": " + ErrnoText(errno));
}

// With the last sync at 1000 ms, everyMs 60000 and the clock at 30000, 31000 ms are left. An
// overdue sync gives 0, and a closed file or no unsynced lines gives -1.
int64_t CJournalFile::MsUntilSync(int everyMs) const {
    if (!fd_.IsOpen() || !unsynced_) return -1;
    const int64_t left = lastSyncMs_ + everyMs - MonotonicMs();
    return left > 0 ? left : 0;
}

void CJournalFile::Close(const std::string& how, int64_t epoch, const CJournalFacts& more) {
    if (!inRun_) return;
    inRun_ = false;
    // Uses fsync rather than fdatasync at the end, so the file's metadata is made durable as well.
    if (fd_.IsOpen() && !(WriteAll(fd_.Get(), "\n") && Sync(fsync)))
        Fail(csvPath_ + ": " + ErrnoText(errno));
    fd_.Reset();
    eventsFd_.Reset();
    SetFact(&facts_, "ended", FormatDateTime(LocalTimeOf(epoch)));
    SetFact(&facts_, "ending", how);
    SetFact(&facts_, "samples", std::to_string(samples_));
    for (const auto& [key, value] : more)
        SetFact(&facts_, key, value);
    if (failed_) SetFact(&facts_, "journal", "incomplete");
    WriteFacts("ended");
}

// Unlike Fail, this calls no hook. failed_ still makes Close mark the journal incomplete.
void CJournalFile::GiveUp() {
    fd_.Reset();
    failed_ = true;
}

// unsynced_ and the sync time change only when the sync succeeds, so a failed sync stays due.
bool CJournalFile::Sync(int (*sync)(int)) {
    if (hooks_.beforeSync) hooks_.beforeSync();
    if (sync(fd_.Get()) != 0) return false;
    lastSyncMs_ = MonotonicMs();
    unsynced_ = false;
    return true;
}

// A failure to replace the facts file also goes through Fail, which closes the CSV.
void CJournalFile::WriteFacts(const std::string& state) {
    SetFact(&facts_, "state", state);
    if (ReplaceFile(FactsPathOf(csvPath_), FactsText(facts_)) != 0)
        Fail(FactsPathOf(csvPath_) + ": " + ErrnoText(errno));
}

// Resetting fd_ turns later Appends and timed syncs into no-ops.
void CJournalFile::Fail(const std::string& reason) {
    fd_.Reset();
    failed_ = true;
    hooks_.failed(reason);
}

}  // namespace quorvel
