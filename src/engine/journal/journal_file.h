#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/journal/run_facts.h"
#include "platform/unique_fd.h"

namespace quorvel {

// What a journal's start needs, taken when the run started.
struct CJournalStart {
    std::string folder;  // created when missing
    std::string instrument;
    std::string header;  // the export's first line
    CJournalFacts facts;
    int64_t epoch = 0;  // the start, in seconds since 1970
};

// A line of a run's events file, and the file's first line.
struct CJournalEvent {
    std::string header;
    std::string line;
    bool alarm = false;  // counted as an alarm; else as another event
};

// The files of one run after another, written and synced on the calling thread (the
// journal's writer): the CSV, one line per sample, and the facts file beside it, replaced
// in one step at the start and at the end. Not thread-safe.
class CJournalFile {
public:
    struct CHooks {
        std::function<void(const std::string& reason)> failed;  // once per failure
        std::function<void()> beforeSync;                       // may be empty
    };

    explicit CJournalFile(CHooks hooks) : hooks_(std::move(hooks)) {}

    // Creates the CSV in a name of its own (named after the instrument and the start),
    // writes the header, syncs it and writes the facts as "running". A run still open is
    // left alone: the caller closes it first.
    void Open(const CJournalStart& start);
    void Append(const std::string& line);
    // The events file beside the CSV, made at the first event and synced after each; the
    // facts count its alarms and other events.
    void AppendEvent(const CJournalEvent& event);
    // Syncs the lines written since the last sync once that sync is everyMs old.
    void SyncIfDue(int everyMs);
    // Milliseconds until SyncIfDue has work, -1 when it has none to come.
    int64_t MsUntilSync(int everyMs) const;
    // The closing empty line, a sync, and the facts with the end (epoch: when the run
    // ended), how it ended, its samples and any further facts. Nothing when no run is open. A run
    // that failed still gets its end noted, if the disk lets it, so that it is not taken for a
    // crashed run later.
    void Close(const std::string& how, int64_t epoch, const CJournalFacts& more);
    // Writes nothing more of this run; its end is still noted, as incomplete.
    void GiveUp();

    // The run's CSV; empty until Open and when its folder could not be made.
    const std::string& CsvPath() const { return csvPath_; }

private:
    void Fail(const std::string& reason);
    bool Sync(int (*sync)(int));
    void WriteFacts(const std::string& state);
    bool OpenEvents(const std::string& header);

    const CHooks hooks_;
    CUniqueFd fd_;
    bool inRun_ = false;   // between a start that made the file and its end
    bool failed_ = false;  // the run's file could not be written
    bool unsynced_ = false;
    std::string csvPath_;
    CJournalFacts facts_;
    int64_t samples_ = 0;
    CUniqueFd eventsFd_;
    bool eventsFailed_ = false;
    int64_t alarms_ = 0;
    int64_t otherEvents_ = 0;
    int64_t lastSyncMs_ = 0;
};

}  // namespace quorvel
