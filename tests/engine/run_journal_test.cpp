#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "engine/run_control.h"
#include "engine/run_journal.h"
#include "engine/unfinished_runs.h"
#include "engine/worker_messages.h"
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
    const auto messages = rig.panel.Messages();
    for (; *taken < messages.size(); ++*taken) {
        const auto& m = messages[*taken];
        if (m.msg == WM_RECORD_DATA) rig.exp.AppendSample(DecodeSample(m.wParam, m.lParam, NowSeconds()));
    }
}

std::string FactsPathOf(const std::string& csv) {
    return csv.substr(0, csv.size() - 4) + CRunJournal::kFactsSuffix;
}

CJournalFacts FactsOf(const std::string& csv) {
    return ParseFacts(test::ReadWholeFile(FactsPathOf(csv)));
}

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
    const std::string csv = rig.exp.journal.CsvPath();
    ASSERT_EQ(rig.exp.journal.State(), CJournalState::kWriting);
    EXPECT_EQ(FactOf(FactsOf(csv), "state"), "running");
    EXPECT_EQ(FactOf(FactsOf(csv), "family"), family);
    EXPECT_EQ(FactOf(FactsOf(csv), "port"), rig.device.PortPath());
    size_t taken = 0;
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, n, 5000));
        TakeSamples(rig, &taken);
        EXPECT_EQ(CountJournalSamples(csv), static_cast<int64_t>(rig.exp.TimeLog.size()))
            << "written when it arrived";
    }
    ASSERT_EQ(StopOf(rig), 0);
    TakeSamples(rig, &taken);
    const std::string exported = rig.runs.File("export.csv");
    ASSERT_EQ(exportCsv(rig.exp, exported), 0);
    EXPECT_EQ(test::ReadWholeFile(csv), test::ReadWholeFile(exported));
    const CJournalFacts facts = FactsOf(csv);
    EXPECT_EQ(FactOf(facts, "state"), "ended");
    EXPECT_EQ(FactOf(facts, "ending"), "stopped");
    EXPECT_EQ(FactOf(facts, "samples"), std::to_string(rig.exp.TimeLog.size()));
    EXPECT_EQ(FactOf(facts, "run"), "recording");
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
    const std::string csv = rig.exp.journal.CsvPath();
    EXPECT_EQ(FactOf(FactsOf(csv), "state"), "running") << "until the panel takes the end";
    rig.exp.JoinProgWorker();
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
        ASSERT_EQ(journal.Open(dir.Dir(), "Vexa 10", "a,b\n", {{"family", "magnetic"}}), 0);
        journal.Append("2024/05/06,07:08:09,1,2,3,4\n");
        journal.Append("2024/05/06,07:08:10,1,2,3,4\n");
        // A killed process ends no journal: leave the files as they are now.
        const std::string csv = journal.CsvPath();
        std::filesystem::copy_file(csv, csv + ".keep");
        std::filesystem::copy_file(FactsPathOf(csv), FactsPathOf(csv) + ".keep");
        journal.Close("stopped");
        std::filesystem::rename(csv + ".keep", csv);
        std::filesystem::rename(FactsPathOf(csv) + ".keep", FactsPathOf(csv));
    }
    const auto runs = TakeUnfinishedRuns(dir.Dir());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_THAT(runs[0].csvPath, HasSubstr("Vexa_10_"));
    EXPECT_EQ(runs[0].samples, 2);
    EXPECT_EQ(runs[0].started.size(), 19u);
    EXPECT_TRUE(TakeUnfinishedRuns(dir.Dir()).empty()) << "reported once";
    EXPECT_EQ(dir.EntryCount(), 2u) << "nothing deleted";
    EXPECT_TRUE(TakeUnfinishedRuns(dir.File("missing")).empty());
    // A facts file that someone pointed at a device is read without hanging.
    dir.Write("odd.run", "state=running\ncsv=/dev/zero\nstarted=x\n");
    const auto odd = TakeUnfinishedRuns(dir.Dir());
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].samples, 0);
}

TEST(RunJournal, RunsStartedInOneSecondGetFilesOfTheirOwn) {
    CTempDir dir;
    CRunJournal first, second;
    ASSERT_EQ(first.Open(dir.Dir(), "M", "h\n", {}), 0);
    ASSERT_EQ(second.Open(dir.Dir(), "M", "h\n", {}), 0);
    EXPECT_NE(first.CsvPath(), second.CsvPath());
}

TEST(RunJournal, AJournalThatCannotBeWrittenIsReportedOnceAndTheRunGoesOn) {
    CMagExpRig rig(9);
    rig.runs.Write("file", "x");
    rig.exp.journalFolder = rig.runs.File("file") + "/runs/";  // below a file: not creatable
    ASSERT_EQ(StartRun(rig.family, CRunKind::kRecord, &rig.panel), 0);
    EXPECT_EQ(rig.exp.journal.State(), CJournalState::kFailed);
    std::string reason;
    EXPECT_TRUE(rig.exp.journal.TakeFailureNotice(&reason));
    EXPECT_THAT(reason, HasSubstr("file/runs"));
    EXPECT_FALSE(rig.exp.journal.TakeFailureNotice(&reason)) << "once";
    ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 2, 5000));
    ASSERT_EQ(StopRun(rig.family, CRunKind::kRecord), 0);
    size_t taken = 0;
    TakeSamples(rig, &taken);
    EXPECT_GE(rig.exp.TimeLog.size(), 2u) << "in memory";
    EXPECT_EQ(rig.exp.ExportCsv(rig.runs.File("export.csv")), 0);
}

TEST(RunJournal, AFullDiskDuringTheRunIsReportedOnceAndTheEndIsStillNoted) {
    CTempDir dir;
    CRunJournal journal;
    ASSERT_EQ(journal.Open(dir.Dir(), "M", "h\n", {}), 0);
    const std::string line = "2024/05/06,07:08:09,1,2,3,4\n";
    // The file may grow by one line more, then the "disk" is full.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 2 + line.size() + 10;
    setrlimit(RLIMIT_FSIZE, &small);
    journal.Append(line);
    journal.Append(line);
    journal.Append(line);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(journal.State(), CJournalState::kFailed);
    std::string reason;
    EXPECT_TRUE(journal.TakeFailureNotice(&reason));
    EXPECT_THAT(reason, HasSubstr("File too large"));
    EXPECT_FALSE(journal.TakeFailureNotice(&reason));
    journal.Close("stopped");
    const CJournalFacts facts = FactsOf(journal.CsvPath());
    EXPECT_EQ(FactOf(facts, "state"), "ended") << "not taken for a crashed run later";
    EXPECT_EQ(FactOf(facts, "journal"), "incomplete");
    EXPECT_EQ(FactOf(facts, "samples"), "1");
}

}  // namespace
}  // namespace quorvel
