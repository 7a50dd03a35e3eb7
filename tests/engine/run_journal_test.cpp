/*
 * Drives the run journal through recordings, programs, killed processes and disk failures; the
 * journal writes each run's CSV and a facts file beside it. CRunJournal hands appends and closes
 * to a writer thread, so most tests call WaitIdle before reading files. The rigs start real runs
 * whose samples reach the journal only when TakeSamples plays the panel. Afterwards,
 * TakeUnfinishedRuns reads a folder's facts files and reports the runs whose facts still say
 * running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <mutex>

#include "engine/control/run_control.h"
#include "engine/journal/run_journal.h"
#include "engine/journal/unfinished_runs.h"
#include "engine/workers/worker_messages.h"
#include "platform/local_time.h"
#include "support/exp_rig.h"
#include "support/temp_dir.h"

namespace quorvel {
namespace {

using test::CMagExpRig;
using test::COhsExpRig;
using test::CTempDir;
using ::testing::HasSubstr;

// Plays the panel: every sample posted so far goes into the run data (and so the journal).
template <class Rig>
void TakeSamples(Rig& rig, size_t* taken) {
    // Every message posted so far is read, and the loop resumes at *taken, so across calls each
    // WM_RECORD_DATA is appended once. Each sample is stamped with the time it is taken in.
    const auto messages = rig.panel.Messages();
    for (; *taken < messages.size(); ++*taken) {
        const auto& m = messages[*taken];
        if (m.msg == WM_RECORD_DATA)
            rig.exp.AppendSample(DecodeSample(m.wParam, m.lParam, NowSeconds()));
    }
}

std::string FactsPathOf(const std::string& csv) {
    // Drops the last four characters, the ".csv", and adds the facts suffix, so "x/M_1.csv"
    // becomes "x/M_1" plus kFactsSuffix.
    return csv.substr(0, csv.size() - 4) + CRunJournal::kFactsSuffix;
}

CJournalFacts FactsOf(const std::string& csv) {
    return ParseFacts(test::ReadWholeFile(FactsPathOf(csv)));
}

// One overload per rig kind lets the template below start and stop either rig.
int StartMagOrOhs(CMagExpRig& rig) {
    return StartRun(rig.family, CRunKind::kRecord, &rig.panel);
}
int StartMagOrOhs(COhsExpRig& rig) {
    return StartRun(rig.family, CRunKind::kRecord, &rig.panel);
}
int StopOf(CMagExpRig& rig) {
    return StopRun(rig.family, CRunKind::kRecord);
}
int StopOf(COhsExpRig& rig) {
    return StopRun(rig.family, CRunKind::kRecord);
}

// Every sample is on disk as soon as it is handled, and the finished journal is the export.
template <class Rig, class Export>
void CheckJournalOfARecording(Rig& rig, Export exportCsv, const char* family) {
    ASSERT_EQ(StartMagOrOhs(rig), 0);
    // Open's files are written by the writer thread; WaitIdle lets the facts be read.
    rig.exp.journal.WaitIdle();
    const std::string csv = rig.exp.journal.CsvPath();
    // The state is kWriting once the start's files are on disk.
    ASSERT_EQ(rig.exp.journal.State(), CJournalState::kWriting);
    EXPECT_EQ(FactOf(FactsOf(csv), "state"), "running");
    EXPECT_EQ(FactOf(FactsOf(csv), "family"), family);
    EXPECT_EQ(FactOf(FactsOf(csv), "port"), rig.device.PortPath());
    size_t taken = 0;
    for (int n = 1; n <= 3; ++n) {
        // Waits up to 5000 ms for the n-th sample message, then checks that the journal holds
        // exactly what memory holds at that point.
        ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, n, 5000));
        TakeSamples(rig, &taken);
        rig.exp.journal.WaitIdle();
        EXPECT_EQ(CountJournalSamples(csv), static_cast<int64_t>(rig.exp.TimeLog.size()))
            << "written when it arrived";
    }
    ASSERT_EQ(StopOf(rig), 0);
    // Takes in the samples posted since the last check, so memory and journal agree before they
    // are compared.
    TakeSamples(rig, &taken);
    rig.exp.journal.WaitIdle();
    const std::string exported = rig.runs.File("export.csv");
    ASSERT_EQ(exportCsv(rig.exp, exported), 0);
    // The journal of a stopped run is byte for byte the export of the same data.
    EXPECT_EQ(test::ReadWholeFile(csv), test::ReadWholeFile(exported));
    const CJournalFacts facts = FactsOf(csv);
    EXPECT_EQ(FactOf(facts, "state"), "ended");
    EXPECT_EQ(FactOf(facts, "ending"), "stopped");
    EXPECT_EQ(FactOf(facts, "samples"), std::to_string(rig.exp.TimeLog.size()));
    EXPECT_EQ(FactOf(facts, "run"), "recording");
    // An ended run is not reported as unfinished.
    EXPECT_TRUE(TakeUnfinishedRuns(rig.runs.Dir()).empty());
}

TEST(RunJournal, ARecordingIsOnDiskAsItRunsAndEndsAsItsExport) {
    {
        CMagExpRig rig(9);
        CheckJournalOfARecording(
            rig, [](const CMagExp& e, const std::string& p) { return e.ExportCsv(p); }, "magnetic");
    }
    {
        COhsExpRig rig(3);
        CheckJournalOfARecording(
            rig, [](const COhSExp& e, const std::string& p) { return e.ExportCsvOhS(p); },
            "overhead");
    }
}

TEST(RunJournal, AProgramNotesItsStepsAndHowItEnded) {
    CMagExpRig rig(9);
    rig.exp.AppendStep(MagStepPrm{1.0f, 300, 35.0f, 0.0f, 1});
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 10000));
    size_t taken = 0;
    TakeSamples(rig, &taken);
    rig.exp.journal.WaitIdle();
    const std::string csv = rig.exp.journal.CsvPath();
    EXPECT_EQ(FactOf(FactsOf(csv), "state"), "running") << "until the panel takes the end";
    // Joining the program's worker notes the end; before that the facts still say running.
    rig.exp.JoinProgWorker();
    rig.exp.journal.WaitIdle();
    const CJournalFacts facts = FactsOf(csv);
    EXPECT_EQ(FactOf(facts, "state"), "ended");
    EXPECT_EQ(FactOf(facts, "ending"), "completed");
    EXPECT_EQ(FactOf(facts, "run"), "program");
    EXPECT_EQ(FactOf(facts, "steps"), "1");
    EXPECT_EQ(FactOf(facts, "step1"),
              "run 00:00:01, speed 300, temperature 35.0, rest 00:00:00, cycles 1");
    EXPECT_EQ(FactOf(facts, "samples"), "1");
}

TEST(RunJournal, AnUnfinishedJournalIsReportedOnceAndKept) {
    CTempDir dir;
    {
        CRunJournal journal;
        // Open takes a folder, a run name, the CSV header and extra facts.
        ASSERT_EQ(journal.Open(dir.Dir(), "Vexa 10", "a,b\n", {{"family", "magnetic"}}), 0);
        journal.Append("2024/05/06,07:08:09,1,2,3,4\n");
        journal.Append("2024/05/06,07:08:10,1,2,3,4\n");
        journal.WaitIdle();
        // A killed process ends no journal: leave the files as they are now.
        const std::string csv = journal.CsvPath();
        std::filesystem::copy_file(csv, csv + ".keep");
        std::filesystem::copy_file(FactsPathOf(csv), FactsPathOf(csv) + ".keep");
        // Close notes the end, then the copies are put back over it, so the facts say running
        // again.
        journal.Close("stopped");
        journal.WaitIdle();
        std::filesystem::rename(csv + ".keep", csv);
        std::filesystem::rename(FactsPathOf(csv) + ".keep", FactsPathOf(csv));
    }
    const auto runs = TakeUnfinishedRuns(dir.Dir());
    ASSERT_EQ(runs.size(), 1u);
    // The space in the run name becomes an underscore in the file name.
    EXPECT_THAT(runs[0].csvPath, HasSubstr("Vexa_10_"));
    EXPECT_EQ(runs[0].samples, 2);
    EXPECT_EQ(runs[0].started.size(), 19u);
    // A run is reported by one call only, while both of its files stay in the folder.
    EXPECT_TRUE(TakeUnfinishedRuns(dir.Dir()).empty()) << "reported once";
    EXPECT_EQ(dir.EntryCount(), 2u) << "nothing deleted";
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(TakeUnfinishedRuns(dir.File("missing")).empty());
    // A facts file that someone pointed at a device is read without hanging.
    dir.Write("odd.run", "state=running\ncsv=/dev/zero\nstarted=x\n");
    const auto odd = TakeUnfinishedRuns(dir.Dir());
    ASSERT_EQ(odd.size(), 1u);
    // A device path given as the CSV yields no counted lines.
    EXPECT_EQ(odd[0].samples, 0);
}

TEST(RunJournal, RunsStartedInOneSecondGetFilesOfTheirOwn) {
    CTempDir dir;
    CRunJournal first, second;
    ASSERT_EQ(first.Open(dir.Dir(), "M", "h\n", {}), 0);
    ASSERT_EQ(second.Open(dir.Dir(), "M", "h\n", {}), 0);
    first.WaitIdle();
    second.WaitIdle();
    // The same name in the same second still gives different file names.
    EXPECT_NE(first.CsvPath(), second.CsvPath());
}

TEST(RunJournal, AJournalThatCannotBeWrittenIsReportedOnceAndTheRunGoesOn) {
    CMagExpRig rig(9);
    rig.runs.Write("file", "x");
    // Creating the folder fails because one part of the path is a regular file.
    rig.exp.journalFolder = rig.runs.File("file") + "/runs/";  // below a file: not creatable
    ASSERT_EQ(StartRun(rig.family, CRunKind::kRecord, &rig.panel), 0);
    rig.exp.journal.WaitIdle();
    EXPECT_EQ(rig.exp.journal.State(), CJournalState::kFailed);
    std::string reason;
    EXPECT_TRUE(rig.exp.journal.TakeFailureNotice(&reason));
    EXPECT_THAT(reason, HasSubstr("file/runs"));
    // The notice is handed out once; later calls return false.
    EXPECT_FALSE(rig.exp.journal.TakeFailureNotice(&reason)) << "once";
    ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 2, 5000));
    ASSERT_EQ(StopRun(rig.family, CRunKind::kRecord), 0);
    size_t taken = 0;
    TakeSamples(rig, &taken);
    // The run keeps sampling, and exports from memory, though the journal failed.
    EXPECT_GE(rig.exp.TimeLog.size(), 2u) << "in memory";
    EXPECT_EQ(rig.exp.ExportCsv(rig.runs.File("export.csv")), 0);
}

TEST(RunJournal, AFullDiskDuringTheRunIsReportedOnceAndTheEndIsStillNoted) {
    CTempDir dir;
    CRunJournal journal;
    ASSERT_EQ(journal.Open(dir.Dir(), "M", "h\n", {}), 0);
    journal.WaitIdle();  // the start's files are written before the disk fills
    const std::string line = "2024/05/06,07:08:09,1,2,3,4\n";
    // The file may grow by one line more, then the "disk" is full.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Ignoring SIGXFSZ keeps the process alive past the limit. The write then fails with EFBIG,
    // whose text is "File too large".
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The limit is 2 + 28 + 10 = 40 bytes. The 2-byte header and one 28-byte line end at 30, and a
    // second line would reach 58.
    small.rlim_cur = 2 + line.size() + 10;
    setrlimit(RLIMIT_FSIZE, &small);
    journal.Append(line);
    journal.Append(line);
    journal.Append(line);
    journal.WaitIdle();
    // The limit and handler are restored before Close, so the end can still be written to the
    // facts.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(journal.State(), CJournalState::kFailed);
    std::string reason;
    EXPECT_TRUE(journal.TakeFailureNotice(&reason));
    EXPECT_THAT(reason, HasSubstr("File too large"));
    EXPECT_FALSE(journal.TakeFailureNotice(&reason));
    journal.Close("stopped");
    journal.WaitIdle();
    const CJournalFacts facts = FactsOf(journal.CsvPath());
    EXPECT_EQ(FactOf(facts, "state"), "ended") << "not taken for a crashed run later";
    // The facts mark a journal that lost lines as incomplete.
    EXPECT_EQ(FactOf(facts, "journal"), "incomplete");
    EXPECT_EQ(FactOf(facts, "samples"), "1");
}

// ---- The writer thread: a slow or failing disk never holds up the caller.

// Holds the writer in each sync until opened: a disk that stalls for as long as a test wants.
class CSyncGate {
public:
    // Each sync counts itself, wakes waiters, then blocks until Open; once the gate is open, later
    // syncs pass at once.
    std::function<void()> Hook() {
        return [this] {
            std::unique_lock lock(mutex_);
            ++entered_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
        };
    }
    // Blocks until at least the given number of syncs have entered the hook.
    void WaitEntered(int syncs) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this, syncs] { return entered_ >= syncs; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool open_ = false;
};

std::string SampleLine(int i) {
    // i % 50 keeps the seconds field between 10 and 59, always two digits.
    return "2024/05/06,07:08:" + std::to_string(10 + i % 50) + "," + std::to_string(i) + ",2,3,4\n";
}

std::vector<std::string> KeysOf(const CJournalFacts& facts) {
    std::vector<std::string> keys;
    // Keys keep the order of the facts, which the order test compares.
    for (const auto& fact : facts)
        keys.push_back(fact.first);
    return keys;
}

// The only journal in a folder.
std::string OnlyCsvIn(const CTempDir& dir) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Dir())) {
        if (entry.path().extension() == ".csv") found.push_back(entry.path().string());
    }
    EXPECT_EQ(found.size(), 1u);
    // An empty path on failure lets the test go on and fail at the read, instead of indexing an
    // empty vector.
    return found.empty() ? std::string() : found[0];
}

TEST(RunJournal, TheFilesHoldExactlyTheExportAndTheFactsInTheirOrder) {
    CTempDir dir;
    CRunJournal journal;
    // Open's extra facts come first in the facts file, before the facts the journal adds.
    ASSERT_EQ(journal.Open(dir.Dir(), "Vexa 10", "a,b\n", {{"family", "magnetic"}, {"run", "x"}}),
              0);
    std::string lines;
    for (int i = 0; i < 3; ++i) {
        lines += SampleLine(i);
        journal.Append(SampleLine(i));
    }
    journal.Close("completed");
    journal.WaitIdle();
    const std::string csv = journal.CsvPath();
    EXPECT_THAT(csv, ::testing::MatchesRegex(dir.Dir() +
                                             "Vexa_10_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-"
                                             "[0-9]{2}\\.csv"));
    // The CSV is the header, the lines and a closing empty line, the same as an export.
    EXPECT_EQ(test::ReadWholeFile(csv), "a,b\n" + lines + "\n");
    const CJournalFacts facts = FactsOf(csv);
    EXPECT_EQ(KeysOf(facts),
              (std::vector<std::string>{"family", "run", "csv", "started", "started_epoch", "state",
                                        "ended", "ending", "samples"}));
    EXPECT_EQ(FactOf(facts, "csv"), csv);
    EXPECT_EQ(FactOf(facts, "state"), "ended");
    EXPECT_EQ(FactOf(facts, "ending"), "completed");
    EXPECT_EQ(FactOf(facts, "samples"), "3");
    // started is started_epoch formatted in local time.
    EXPECT_EQ(FactOf(facts, "started"),
              FormatDateTime(LocalTimeOf(std::stoll(FactOf(facts, "started_epoch")))));
    // A closed journal reports kOff.
    EXPECT_EQ(journal.State(), CJournalState::kOff);
}

// The writer is held in the start's sync: the caller's appends and its close still return,
// and everything reaches the file once the disk answers.
TEST(RunJournal, AStalledDiskHoldsUpNeitherAppendNorClose) {
    CTempDir dir;
    CSyncGate gate;
    CRunJournal journal;
    journal.SetSyncHook(gate.Hook());
    ASSERT_EQ(journal.Open(dir.Dir(), "M", "h\n", {}), 0);
    // The writer now sits in the start's sync, so nothing further reaches the disk until the gate
    // opens.
    gate.WaitEntered(1);
    std::string lines;
    for (int i = 0; i < 20; ++i) {
        lines += SampleLine(i);
        journal.Append(SampleLine(i));
    }
    EXPECT_EQ(journal.State(), CJournalState::kWriting);
    // Close returns while the writer is still stalled.
    journal.Close("stopped");
    EXPECT_EQ(test::ReadWholeFile(OnlyCsvIn(dir)), "h\n") << "nothing written past the stall";
    gate.Open();
    journal.WaitIdle();
    EXPECT_EQ(test::ReadWholeFile(journal.CsvPath()), "h\n" + lines + "\n");
    EXPECT_EQ(FactOf(FactsOf(journal.CsvPath()), "samples"), "20");
}

TEST(RunJournal, AJournalDestroyedWithLinesWaitingWritesThemAll) {
    CTempDir dir;
    CSyncGate gate;
    std::string lines;
    {
        CRunJournal journal;
        journal.SetSyncHook(gate.Hook());
        ASSERT_EQ(journal.Open(dir.Dir(), "M", "h\n", {}), 0);
        gate.WaitEntered(1);
        // 500 lines are waiting behind the stalled writer when the journal goes out of scope.
        // Destruction writes them all and notes the ending as closed.
        for (int i = 0; i < 500; ++i) {
            lines += SampleLine(i);
            journal.Append(SampleLine(i));
        }
        gate.Open();
    }
    const std::string csv = OnlyCsvIn(dir);
    EXPECT_EQ(test::ReadWholeFile(csv), "h\n" + lines + "\n");
    EXPECT_EQ(FactOf(FactsOf(csv), "ending"), "closed");
    EXPECT_EQ(FactOf(FactsOf(csv), "samples"), "500");
}

// Found by the writer after Open returned: the state, the notice and one call of the
// listener; the run's later lines and its end write nothing.
TEST(RunJournal, AFolderThatCannotBeMadeCallsTheFailureListenerOnce) {
    CTempDir dir;
    dir.Write("file", "x");
    std::atomic<int> calls{0};
    CRunJournal journal;
    journal.SetFailureListener([&calls] { ++calls; });
    ASSERT_EQ(journal.Open(dir.File("file") + "/runs/", "M", "h\n", {}), 0) << "queued";
    journal.Append(SampleLine(0));
    journal.Close("stopped");
    journal.WaitIdle();
    // The later Append and Close cause no second call.
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(journal.State(), CJournalState::kFailed);
    std::string reason;
    EXPECT_TRUE(journal.TakeFailureNotice(&reason));
    EXPECT_THAT(reason, HasSubstr("file/runs"));
    // Only the blocking file is in the folder.
    EXPECT_EQ(dir.EntryCount(), 1u) << "no journal, no facts";
}

// A disk that takes nothing for more than a day of samples: the journal gives up instead of
// growing, yet every line that was waiting still reaches the file.
TEST(RunJournal, LinesPilingUpBehindAStalledDiskFailTheJournalAndNoneIsLost) {
    CTempDir dir;
    CSyncGate gate;
    std::atomic<int> calls{0};
    CRunJournal journal;
    journal.SetSyncHook(gate.Hook());
    journal.SetFailureListener([&calls] { ++calls; });
    ASSERT_EQ(journal.Open(dir.Dir(), "M", "h\n", {}), 0);
    gate.WaitEntered(1);
    // kMaxWaitingLines + 1 appends arrive while the writer is held, and the one past the cap fails
    // the journal before Append returns.
    for (size_t i = 0; i <= CRunJournal::kMaxWaitingLines; ++i)
        journal.Append("x\n");
    EXPECT_EQ(journal.State(), CJournalState::kFailed);
    EXPECT_EQ(calls.load(), 1);
    std::string reason;
    EXPECT_TRUE(journal.TakeFailureNotice(&reason));
    EXPECT_THAT(reason, HasSubstr(std::to_string(CRunJournal::kMaxWaitingLines)));
    // Appends after the failure are dropped.
    journal.Append("x\n");
    gate.Open();
    journal.Close("stopped");
    journal.WaitIdle();
    const std::string csv = journal.CsvPath();
    // Exactly the lines queued up to the cap reach the file; the line over the cap and the later
    // one do not.
    EXPECT_EQ(CountJournalSamples(csv), static_cast<int64_t>(CRunJournal::kMaxWaitingLines));
    const CJournalFacts facts = FactsOf(csv);
    EXPECT_EQ(FactOf(facts, "state"), "ended");
    EXPECT_EQ(FactOf(facts, "journal"), "incomplete");
    EXPECT_EQ(calls.load(), 1);
}

// Nobody asks for syncs any more: a line is synced by the writer even when no other follows.
TEST(RunJournal, AWrittenLineIsSyncedWithoutAnotherComing) {
    CTempDir dir;
    std::mutex mutex;
    std::condition_variable synced;
    int syncs = 0;
    CRunJournal journal;
    // A 20 ms sync period keeps the wait for the line's sync short.
    journal.SetSyncEveryMs(20);
    journal.SetSyncHook([&] {
        std::lock_guard lock(mutex);
        ++syncs;
        synced.notify_all();
    });
    ASSERT_EQ(journal.Open(dir.Dir(), "M", "h\n", {}), 0);
    journal.WaitIdle();
    journal.Append(SampleLine(0));
    std::unique_lock lock(mutex);
    EXPECT_TRUE(synced.wait_for(lock, std::chrono::seconds(10), [&] { return syncs >= 2; }))
        << "the start's sync and the line's";
}

}  // namespace
}  // namespace quorvel
