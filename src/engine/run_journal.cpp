/*
 * Journals a run on disk while it runs: a CSV created under a fresh name and written with plain
 * write calls, and a facts file beside it replaced whole at the start and the end. Each public
 * method takes the mutex and the Locked helpers expect it held. Any failure closes the descriptor,
 * sets kFailed and arms a one-time failure notice; later appends are dropped, but Close still
 * records the end in the facts.
 */
#include "engine/run_journal.h"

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

// Short writes go on from where they stopped and EINTR retries; a write of 0 bytes counts as
// failure so the loop cannot spin.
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

// Each byte that isalnum rejects, other than '-', becomes '_' (multibyte characters byte by byte):
// "Lab 2/B" gives "Lab_2_B".
std::string SafeName(const std::string& text) {
    std::string name;
    for (const char c : text)
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
    return name.empty() ? "instrument" : name;
}

// A name of its own: two runs that start in the same second never share a file.
CUniqueFd CreateCsv(const std::string& base, std::string* path, int* error) {
    // Tries base.csv, then base_2.csv up to base_99.csv; O_EXCL fails with EEXIST on a taken name,
    // any other error ends the search at once, and 99 taken names return a closed descriptor with
    // EEXIST.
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

// Drops ".csv" (4 characters) for kFactsSuffix: "d/x_2.csv" gives "d/x_2.run".
std::string FactsPathOf(const std::string& csvPath) {
    return csvPath.substr(0, csvPath.size() - 4) + CRunJournal::kFactsSuffix;
}

// An existing key keeps its place and takes the new value; a new key goes to the end.
void SetFact(CJournalFacts* facts, const std::string& key, const std::string& value) {
    for (auto& [k, v] : *facts) {
        if (k == key) {
            v = value;
            return;
        }
    }
    facts->emplace_back(key, value);
}

}  // namespace

// Keys are written as given; only values lose their line breaks, so each fact stays one line.
std::string FactsText(const CJournalFacts& facts) {
    std::string text;
    for (const auto& [key, value] : facts) {
        text += key + '=';
        for (const char c : value)
            text += (c == '\n' || c == '\r') ? ' ' : c;
        text += '\n';
    }
    return text;
}

// The first '=' splits: "a=b=c" gives key "a", value "b=c"; duplicate keys are all kept in order.
CJournalFacts ParseFacts(const std::string& text) {
    CJournalFacts facts;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (const auto eq = line.find('='); eq != std::string::npos)
            facts.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        start = end + 1;
    }
    return facts;
}

// The first match wins.
std::string FactOf(const CJournalFacts& facts, const std::string& key) {
    for (const auto& [k, v] : facts) {
        if (k == key) return v;
    }
    return {};
}

// Ends a run still open as "closed"; nothing when none is.
CRunJournal::~CRunJournal() {
    Close("closed");
}

int CRunJournal::Open(const std::string& folder, const std::string& instrument,
                      const std::string& header, CJournalFacts facts) {
    std::lock_guard lock(mutex_);
    CloseLocked("cleared");
    // Facts, count and path are reset before any check, so CsvPath is empty when the folder cannot
    // be made.
    facts_ = std::move(facts);
    samples_ = 0;
    csvPath_.clear();
    if (!EnsureDirectory(folder)) {
        FailLocked(folder + ": " + ErrnoText(errno));
        return -1;
    }
    const CLocalTime now = LocalNow();
    // Empty folder gives a name with no directory part.
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    int error = 0;
    fd_ = CreateCsv(dir + SafeName(instrument) + "_" + FormatFileStamp(now), &csvPath_, &error);
    if (!fd_.IsOpen()) {
        FailLocked(csvPath_ + ": " + ErrnoText(error));
        return -1;
    }
    state_ = CJournalState::kWriting;
    inRun_ = true;
    SetFact(&facts_, "csv", csvPath_);
    SetFact(&facts_, "started", FormatDateTime(now));
    SetFact(&facts_, "started_epoch", std::to_string(NowSeconds()));
    // inRun_ is already set, so a failing header still leaves the run to be closed with its end
    // facts.
    if (!WriteAll(fd_.Get(), header) || fdatasync(fd_.Get()) != 0) {
        FailLocked(csvPath_ + ": " + ErrnoText(errno));
        return -1;
    }
    lastSyncMs_ = MonotonicMs();
    WriteFactsLocked("running");
    // Writing the facts can itself fail and set kFailed, hence the second check.
    return state_ == CJournalState::kWriting ? 0 : -1;
}

void CRunJournal::Append(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (state_ != CJournalState::kWriting) return;
    if (!WriteAll(fd_.Get(), line)) {
        FailLocked(csvPath_ + ": " + ErrnoText(errno));
        return;
    }
    // Counts only lines that reached the file.
    ++samples_;
    SyncIfDueLocked();
}

void CRunJournal::SyncIfDue() {
    std::lock_guard lock(mutex_);
    SyncIfDueLocked();
}

void CRunJournal::SyncIfDueLocked() {
    // The first sync after Open's falls due 60000 ms later.
    if (state_ != CJournalState::kWriting || MonotonicMs() - lastSyncMs_ < kSyncEveryMs) return;
    if (fdatasync(fd_.Get()) != 0) {
        FailLocked(csvPath_ + ": " + ErrnoText(errno));
        return;
    }
    lastSyncMs_ = MonotonicMs();
}

void CRunJournal::Close(const std::string& how, const CJournalFacts& more) {
    std::lock_guard lock(mutex_);
    CloseLocked(how, more);
}

// A journal that failed during the run still gets its end noted, if the disk lets it, so
// that it is not taken for a crashed run later.
void CRunJournal::CloseLocked(const std::string& how, const CJournalFacts& more) {
    // Cleared first, so a second Close, or the destructor after Close, does nothing.
    if (!inRun_) return;
    inRun_ = false;
    if (state_ == CJournalState::kWriting && !(WriteAll(fd_.Get(), "\n") && fsync(fd_.Get()) == 0))
        FailLocked(csvPath_ + ": " + ErrnoText(errno));
    fd_.Reset();
    const bool complete = state_ == CJournalState::kWriting;
    SetFact(&facts_, "ended", FormatDateTime(LocalNow()));
    SetFact(&facts_, "ending", how);
    SetFact(&facts_, "samples", std::to_string(samples_));
    for (const auto& [key, value] : more)
        SetFact(&facts_, key, value);
    if (!complete) SetFact(&facts_, "journal", "incomplete");
    // Only a complete journal goes back to kOff; kFailed stays for State to show.
    if (complete) state_ = CJournalState::kOff;
    WriteFactsLocked("ended");
}

void CRunJournal::WriteFactsLocked(const std::string& state) {
    SetFact(&facts_, "state", state);
    // A facts file that cannot be replaced fails the journal even when the CSV is fine, also after
    // the close set kOff.
    if (ReplaceFile(FactsPathOf(csvPath_), FactsText(facts_)) != 0)
        FailLocked(FactsPathOf(csvPath_) + ": " + ErrnoText(errno));
}

void CRunJournal::FailLocked(const std::string& reason) {
    fd_.Reset();
    state_ = CJournalState::kFailed;
    failure_ = reason;
    // Re-arms the notice; a later failure overwrites the reason.
    failureNoticed_ = false;
}

CJournalState CRunJournal::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::string CRunJournal::CsvPath() const {
    std::lock_guard lock(mutex_);
    return csvPath_;
}

bool CRunJournal::TakeFailureNotice(std::string* reason) {
    std::lock_guard lock(mutex_);
    // failureNoticed_ starts true, so no notice exists before the first failure.
    if (failureNoticed_) return false;
    failureNoticed_ = true;
    if (reason != nullptr) *reason = failure_;
    return true;
}

}  // namespace quorvel
