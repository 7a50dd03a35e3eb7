#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/unique_fd.h"

namespace quorvel {

// The facts of a run, as key and value, in the order they are written.
using CJournalFacts = std::vector<std::pair<std::string, std::string>>;

enum class CJournalState {
    kOff,      // no run is being journaled
    kWriting,  // every sample goes to the file as it arrives
    kFailed,   // the file could not be written: the run goes on in memory only
};

// A run's samples on disk while it runs: a CSV file in the export's format, written one
// line per sample as it arrives (a killed process loses at most the sample in flight) and
// synced at least once a minute, and beside it a small file of facts, replaced in one step
// when the run starts and when it ends. Safe to call from any thread.
class CRunJournal {
public:
    CRunJournal() = default;
    CRunJournal(const CRunJournal&) = delete;
    CRunJournal& operator=(const CRunJournal&) = delete;
    ~CRunJournal();

    // Ends a journal still open (as "cleared"), then starts one in folder (created when
    // missing) named after the instrument and the start time. header is the export's first
    // line. 0 started; -1 not writable (state kFailed, a failure notice waits).
    int Open(const std::string& folder, const std::string& instrument, const std::string& header,
             CJournalFacts facts);
    // Writes one sample line (with its "\n") at once.
    void Append(const std::string& line);
    // Syncs what was written when the last sync is a minute old: for the seconds in which
    // no sample comes (the instrument stopped answering).
    void SyncIfDue();
    // Ends the journal: the export's closing empty line, a sync, and the facts with the end
    // time, how the run ended, its number of samples and any further facts. Nothing when
    // none is open.
    void Close(const std::string& how, const CJournalFacts& more = {});

    // kFailed stays after the run of a failed journal ended, until the next Open.
    CJournalState State() const;
    std::string CsvPath() const;  // the open (or last) journal; empty before the first
    // True once after each failure, with what went wrong: the caller tells the operator.
    bool TakeFailureNotice(std::string* reason);

    static constexpr int kSyncEveryMs = 60000;
    static constexpr const char* kFactsSuffix = ".run";

private:
    void FailLocked(const std::string& reason);
    void SyncIfDueLocked();
    void WriteFactsLocked(const std::string& state);
    void CloseLocked(const std::string& how, const CJournalFacts& more = {});

    mutable std::mutex mutex_;
    CUniqueFd fd_;
    CJournalState state_ = CJournalState::kOff;
    bool inRun_ = false;  // between a successful start and its end
    std::string csvPath_;
    CJournalFacts facts_;
    int64_t samples_ = 0;
    int64_t lastSyncMs_ = 0;
    std::string failure_;
    bool failureNoticed_ = true;
};

// How a run ended when the tool was ended before its stop was through: the instrument's
// state is unknown.
inline constexpr const char* kEndingInterrupted = "interrupted";

// The text of the facts file: "key=value" lines; line breaks in values become blanks.
std::string FactsText(const CJournalFacts& facts);
// Reads facts text back; lines without '=' are left out.
CJournalFacts ParseFacts(const std::string& text);
// The value of a key, empty when missing.
std::string FactOf(const CJournalFacts& facts, const std::string& key);

}  // namespace quorvel
