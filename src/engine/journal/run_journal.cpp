#include "engine/journal/run_journal.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/local_time.h"

namespace quorvel {

CRunJournal::~CRunJournal() {
    Close("closed");
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    writer_.reset();  // joins once the writer has done what was queued
}

int CRunJournal::Open(const std::string& folder, const std::string& instrument,
                      const std::string& header, CJournalFacts facts) {
    std::function<void()> tell;
    {
        std::lock_guard lock(mutex_);
        if (inRun_) QueueLocked(CCloseJob{"cleared", NowSeconds(), {}});
        ++run_;
        inRun_ = false;
        noted_.clear();
        folder_ = folder;
        csvPath_.clear();
        if (StartWriterLocked()) {
            inRun_ = true;
            state_ = CJournalState::kWriting;
            QueueLocked(
                COpenJob{run_, {folder, instrument, header, std::move(facts), NowSeconds()}});
            return 0;
        }
        state_ = CJournalState::kFailed;
        tell = FailLocked(folder + ": " + std::strerror(EAGAIN));
    }
    if (tell) tell();
    return -1;
}

void CRunJournal::Append(const std::string& line) {
    std::function<void()> tell;
    {
        std::lock_guard lock(mutex_);
        if (state_ != CJournalState::kWriting) return;
        if (jobs_.size() < kMaxWaitingLines) {
            QueueLocked(line);
            return;
        }
        // Nothing queued is dropped: the writer still writes it, then stops this run's file.
        const std::string where = csvPath_.empty() ? folder_ : csvPath_;
        state_ = CJournalState::kFailed;
        tell = FailLocked(where + ": the disk has not kept up (" +
                          std::to_string(kMaxWaitingLines) + " samples waiting)");
        QueueLocked(CGiveUpJob{});
    }
    if (tell) tell();
}

void CRunJournal::AppendEvent(const std::string& header, const std::string& line, bool alarm) {
    std::lock_guard lock(mutex_);
    if (state_ == CJournalState::kWriting) QueueLocked(CJournalEvent{header, line, alarm});
}

void CRunJournal::Close(const std::string& how, const CJournalFacts& more) {
    std::lock_guard lock(mutex_);
    if (!inRun_) return;
    inRun_ = false;
    // A failure of the end itself is set by the writer when it meets it.
    if (state_ == CJournalState::kWriting) state_ = CJournalState::kOff;
    CJournalFacts facts = std::move(noted_);
    noted_.clear();
    facts.insert(facts.end(), more.begin(), more.end());
    QueueLocked(CCloseJob{how, NowSeconds(), std::move(facts)});
}

void CRunJournal::NoteFact(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    if (inRun_) noted_.emplace_back(key, value);
}

void CRunJournal::WaitIdle() {
    std::unique_lock lock(mutex_);
    const uint64_t target = queued_;
    idle_.wait(lock, [this, target] { return done_ >= target; });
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
    if (failureNoticed_) return false;
    failureNoticed_ = true;
    if (reason != nullptr) *reason = failure_;
    return true;
}

void CRunJournal::SetFailureListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void CRunJournal::SetSyncHook(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    syncHook_ = std::move(hook);
}

void CRunJournal::SetSyncEveryMs(int ms) {
    syncEveryMs_ = ms;
}

// A writer whose run ended has left its loop and touches nothing more: joining it takes
// no time.
bool CRunJournal::StartWriterLocked() {
    if (writer_ && !writerEnded_) return true;
    writer_.reset();
    writerEnded_ = false;
    writer_ = CWorkerThread::Start([this] {
        WriterLoop();
        return 0;
    });
    return writer_ != nullptr;
}

void CRunJournal::QueueLocked(CJob job) {
    jobs_.push_back(std::move(job));
    ++queued_;
    wake_.notify_one();
}

// Leaves the notice; the listener to call once the lock is released.
std::function<void()> CRunJournal::FailLocked(const std::string& reason) {
    failure_ = reason;
    failureNoticed_ = false;
    return listener_;
}

void CRunJournal::WriterLoop() {
    CJournalFile file(
        {[this](const std::string& reason) { WriterFailed(reason); }, [this] { BeforeSync(); }});
    CJob job;
    while (TakeJob(file.MsUntilSync(syncEveryMs_), &job)) {
        Do(file, job);
        file.SyncIfDue(syncEveryMs_);
        if (std::holds_alternative<std::monostate>(job)) continue;
        std::lock_guard lock(mutex_);
        ++done_;
        idle_.notify_all();
    }
}

// The next job, or std::monostate when the time for a sync came first (syncInMs: -1 none
// due). False when all is done and no run is open, or the destructor asked the writer to
// end: the writer ends (the next Open starts another).
bool CRunJournal::TakeJob(int64_t syncInMs, CJob* job) {
    std::unique_lock lock(mutex_);
    const auto ready = [this] { return !jobs_.empty() || quit_ || !inRun_; };
    if (syncInMs < 0) {
        wake_.wait(lock, ready);
    } else {
        wake_.wait_for(lock, std::chrono::milliseconds(syncInMs), ready);
    }
    if (!jobs_.empty()) {
        *job = std::move(jobs_.front());
        jobs_.pop_front();
        return true;
    }
    if (quit_ || !inRun_) {
        writerEnded_ = true;
        return false;
    }
    *job = std::monostate{};
    return true;
}

void CRunJournal::Do(CJournalFile& file, const CJob& job) {
    if (const auto* line = std::get_if<std::string>(&job)) {
        file.Append(*line);
    } else if (const auto* open = std::get_if<COpenJob>(&job)) {
        writerRun_ = open->run;
        file.Open(open->start);
        std::lock_guard lock(mutex_);
        if (writerRun_ == run_) csvPath_ = file.CsvPath();
    } else if (const auto* close = std::get_if<CCloseJob>(&job)) {
        file.Close(close->how, close->epoch, close->more);
    } else if (const auto* event = std::get_if<CJournalEvent>(&job)) {
        file.AppendEvent(*event);
    } else if (std::holds_alternative<CGiveUpJob>(job)) {
        file.GiveUp();
    }
}

// A failure of the latest run sets the state; one of a run already replaced only leaves
// its notice.
void CRunJournal::WriterFailed(const std::string& reason) {
    std::function<void()> tell;
    {
        std::lock_guard lock(mutex_);
        if (writerRun_ == run_) state_ = CJournalState::kFailed;
        tell = FailLocked(reason);
    }
    if (tell) tell();
}

void CRunJournal::BeforeSync() {
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        hook = syncHook_;
    }
    if (hook) hook();
}

}  // namespace quorvel
