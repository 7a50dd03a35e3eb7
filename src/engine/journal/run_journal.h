#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

#include "engine/journal/journal_file.h"
#include "engine/journal/run_facts.h"
#include "platform/worker_thread.h"

namespace quorvel {

enum class CJournalState {
    kOff,      // no run is being journaled
    kWriting,  // every sample goes to the file as it arrives
    kFailed,   // the file could not be written: the run goes on in memory only
};

// A run's samples on disk while it runs: a CSV file in the export's format, written one
// line per sample as it arrives (a killed process loses at most the samples in flight) and
// synced at least once a minute, and beside it a small file of facts, replaced in one step
// when the run starts and when it ends.
//
// The files are written by a thread of the journal's own, from Open until the run's end
// is written, so a slow disk never holds up the caller: Open, Append and Close queue
// their work and return at once. A failure is known once the writer meets it; until then
// State() stays kWriting. Safe to call from any thread; the destructor writes what is
// queued, then ends the writer.
class CRunJournal {
public:
    CRunJournal() = default;
    CRunJournal(const CRunJournal&) = delete;
    CRunJournal& operator=(const CRunJournal&) = delete;
    ~CRunJournal();

    // Ends a journal still open (as "cleared"), then starts one in folder (created when
    // missing) named after the instrument and the start time. header is the export's first
    // line. 0 queued; -1 no thread to write it (state kFailed, a failure notice waits).
    int Open(const std::string& folder, const std::string& instrument, const std::string& header,
             CJournalFacts facts);
    // Queues one sample line (with its "\n"). Nothing while the state is not kWriting.
    void Append(const std::string& line);
    // Queues a line of the run's events file (made beside the CSV at its first event, with
    // header as its first line); alarm: the facts count it as an alarm, else as an
    // acknowledgement or a cleared condition. Nothing while the state is not kWriting.
    void AppendEvent(const std::string& header, const std::string& line, bool alarm);
    // Ends the journal: the export's closing empty line, a sync, and the facts with the end
    // time, how the run ended, its number of samples and any further facts. Nothing when
    // none is open.
    void Close(const std::string& how, const CJournalFacts& more = {});
    // A fact learnt while the run goes on (when a program step's ramp ended), written with
    // the run's end. Nothing when no journal is open.
    void NoteFact(const std::string& key, const std::string& value);
    // Returns once everything queued before the call is written. Not from the failure
    // listener or the sync hook.
    void WaitIdle();

    // kFailed stays after the run of a failed journal ended, until the next Open.
    CJournalState State() const;
    // The open (or last) journal once the writer has made it; empty before.
    std::string CsvPath() const;
    // True once after each failure, with what went wrong: the caller tells the operator.
    bool TakeFailureNotice(std::string* reason);
    // Called once for each failure, on the thread that found it: the writer, or the caller
    // of Open or Append that found no thread or too many lines waiting. It must be cheap and
    // thread-safe, and must not wait for the journal.
    void SetFailureListener(std::function<void()> listener);

    // For tests and benchmarks: called on the writer right before each sync of the CSV (a
    // hook that sleeps plays a slow disk), and the time between syncs while lines come.
    void SetSyncHook(std::function<void()> hook);
    void SetSyncEveryMs(int ms);

    static constexpr int kSyncEveryMs = 60000;
    // Lines that may wait for a stalled disk (more than a day of samples) before the
    // journal gives up rather than grow without end.
    static constexpr size_t kMaxWaitingLines = 100000;
    static constexpr const char* kFactsSuffix = kRunFactsSuffix;

private:
    struct COpenJob {
        uint64_t run;
        CJournalStart start;
    };
    struct CCloseJob {
        std::string how;
        int64_t epoch;
        CJournalFacts more;
    };
    struct CGiveUpJob {};
    // std::monostate: no work came before the wait ended.
    using CJob =
        std::variant<std::monostate, COpenJob, std::string, CCloseJob, CGiveUpJob, CJournalEvent>;

    bool StartWriterLocked();
    void QueueLocked(CJob job);
    std::function<void()> FailLocked(const std::string& reason);
    void WriterLoop();
    bool TakeJob(int64_t syncInMs, CJob* job);
    void Do(CJournalFile& file, const CJob& job);
    void WriterFailed(const std::string& reason);
    void BeforeSync();

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // work was queued, or the writer is to end
    std::condition_variable idle_;  // a job was done
    std::deque<CJob> jobs_;
    uint64_t queued_ = 0;  // jobs queued and done so far
    uint64_t done_ = 0;
    bool quit_ = false;
    CJournalState state_ = CJournalState::kOff;
    bool inRun_ = false;  // between Open and Close
    uint64_t run_ = 0;    // the latest Open
    std::string folder_;  // of the latest Open
    std::string csvPath_;
    std::string failure_;
    CJournalFacts noted_;  // since the latest Open
    bool failureNoticed_ = true;
    std::function<void()> listener_;
    std::function<void()> syncHook_;
    std::atomic<int> syncEveryMs_{kSyncEveryMs};
    uint64_t writerRun_ = 0;    // the run the writer works on; the writer's own
    bool writerEnded_ = false;  // the writer left its loop
    std::unique_ptr<CWorkerThread> writer_;
};

// How a run ended when the tool was ended before its stop was through: the instrument's
// state is unknown.
inline constexpr const char* kEndingInterrupted = "interrupted";

}  // namespace quorvel
