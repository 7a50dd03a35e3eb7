/*
 * Tests the instrument controller's run lifecycle over a simulated magnetic stirrer. The test
 * thread plays the controller's owner thread by running queued tasks until a condition holds.
 * CEventLog records what the controller tells its observers: step changes, notices, samples, link
 * states, program positions, readings and waits. The tests start runs, programs and manual
 * functions through the controller. They check the order of the reported steps, that out-of-range
 * values are refused before anything reaches the device, and that program phases and journal facts
 * are recorded. They also check that a stop can be taken back, and how failures and lost links end
 * a run or leave a gap between samples.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/mag_commands.h"
#include "engine/control/instrument_controller.h"
#include "engine/control/task_queue.h"
#include "engine/journal/run_facts.h"
#include "platform/clock.h"
#include "support/exp_rig.h"

namespace quorvel {
namespace {

using sim::CFault;
using sim::FaultKind;
using test::CMagExpRig;
using ::testing::ElementsAre;

// Keeps what a controller tells, the steps as "kind:step" words.
class CEventLog final : public CControllerObserver {
public:
    // Steps are kept as "kind:step" strings, in the same format Step() builds, so a whole sequence
    // can be compared with ElementsAre.
    std::vector<std::string> steps;
    std::vector<CRunNotice> notices;
    std::vector<CRunSample> samples;
    // The seconds of grace left, as each link-state notice gives them; the last entry is
    // kLinkRestored once the instrument answers again.
    std::vector<int> linkStates;
    std::vector<CProgPosition> positions;
    std::vector<std::pair<int32_t, int32_t>> readings;
    // Counts only the calls that start a wait; the calls that end one are not counted.
    int waits = 0;

    void OnRunStep(CRunKind kind, CRunStep step) override {
        steps.push_back(std::to_string(IndexOf(kind)) + ":" +
                        std::to_string(static_cast<int>(step)));
    }
    void OnRunNotice(CRunKind, CRunNotice notice) override { notices.push_back(notice); }
    void OnSample(const CRunSample& sample) override { samples.push_back(sample); }
    void OnLinkState(CRunKind, int secondsLeft) override { linkStates.push_back(secondsLeft); }
    void OnProgramPosition(const CProgPosition& at) override { positions.push_back(at); }
    void OnReading(CRunKind, int32_t first, int32_t second) override {
        readings.emplace_back(first, second);
    }
    void OnWaiting(bool waiting) override { waits += waiting ? 1 : 0; }
};

// A controller over a simulated magnetic stirrer, its owner thread played by the test.
struct CControllerRig {
    explicit CControllerRig(int model) : rig(model) {
        controller.AddObserver(&log);
        // With no grace period, a failed command ends its run at once; tests that check a lost
        // link raise this value again.
        rig.exp.linkGraceMs = 0;
    }
    // Runs the owner thread's tasks until done() or timeoutMs.
    template <class Done>
    bool RunUntil(Done done, int timeoutMs = 8000) {
        const int64_t until = MonotonicMs() + timeoutMs;
        while (!done()) {
            if (MonotonicMs() > until) return false;
            queue.RunNext(50);
        }
        return true;
    }

    CMagExpRig rig;
    CTaskQueue queue;
    CInstrumentController controller{std::make_unique<CMagFamily>(rig.exp), queue};
    CEventLog log;
};

std::string Step(CRunKind kind, CRunStep step) {
    return std::to_string(IndexOf(kind)) + ":" + std::to_string(static_cast<int>(step));
}

TEST(Controller, ARecordingIsDecodedOnceKeptInTheRunDataAndStopped) {
    CControllerRig r(9);
    std::string complaint;
    ASSERT_EQ(r.controller.Start(CRunKind::kRecord, {}, &complaint), 0);
    ASSERT_TRUE(r.RunUntil([&] { return r.log.samples.size() >= 2; }));
    EXPECT_EQ(r.controller.Stop(CRunKind::kRecord), 0);
    EXPECT_THAT(r.log.steps, ElementsAre(Step(CRunKind::kRecord, CRunStep::kStartRequested),
                                         Step(CRunKind::kRecord, CRunStep::kRunning),
                                         Step(CRunKind::kRecord, CRunStep::kStopRequested),
                                         Step(CRunKind::kRecord, CRunStep::kStopped)));
    // SampleCount counts the samples the controller kept in its run data, and it must match the
    // number of samples it told the observers.
    EXPECT_EQ(r.controller.SampleCount(), r.log.samples.size());
    EXPECT_EQ(r.rig.exp.SetSpeedLog.back(), r.log.samples.back().setSpeed);
    // Ch2ActLog holds degrees, while the sample carries tenths: a sample of 220 must match a
    // logged 22.0.
    EXPECT_FLOAT_EQ(r.rig.exp.Ch2ActLog.back(), r.log.samples.back().second / 10.0f);
    // The first sample has no earlier sample to leave a gap behind, so its gap is zero.
    EXPECT_EQ(r.log.samples.front().gapSeconds, 0);
    EXPECT_GT(r.log.waits, 0) << "the stop's wait is told";
    // After Stop returns, no function of the controller is busy.
    EXPECT_FALSE(r.controller.AnyBusy());
}

TEST(Controller, AValueOutsideTheModelsRangeIsRefusedBeforeAnythingIsSent) {
    CControllerRig r(9);
    std::string complaint;
    CRunRequest request;
    // The value is far above the range of model 9, so Start refuses it with a complaint and
    // returns kRefused.
    request.speed = "99999";
    EXPECT_EQ(r.controller.Start(CRunKind::kSpeed, request, &complaint),
              CInstrumentController::kRefused);
    EXPECT_FALSE(complaint.empty());
    EXPECT_TRUE(r.log.steps.empty());
    // A refused start reports no step and sends no command to the device.
    EXPECT_TRUE(r.rig.Codes().empty());
    // A program with no steps is also refused, with its own complaint.
    EXPECT_EQ(r.controller.StartProgram({}, &complaint), CInstrumentController::kRefused);
    EXPECT_FALSE(complaint.empty()) << "an empty program";
}

TEST(Controller, AProgramReportsItsPhasesAndEndsByItself) {
    CControllerRig r(9);
    std::string complaint;
    ASSERT_EQ(r.controller.StartProgram({{"00:00:02", "300", "40.0", "00:00:00", "1"}}, &complaint),
              0)
        << complaint;
    // The program's clock starts as soon as StartProgram returns and stops once the program ends.
    EXPECT_TRUE(r.controller.Clock().Running());
    ASSERT_TRUE(
        r.RunUntil([&] { return r.controller.StepOf(CRunKind::kProgram) == CRunStep::kEnded; }));
    ASSERT_FALSE(r.log.positions.empty());
    // The first position told is the run phase of the first cycle of the only step.
    EXPECT_EQ(r.log.positions.front(), (CProgPosition{1, 1, CProgPhase::kRun, 2}));
    // A program that ends on its own tells only kEndedNormally, and its outcome is 0.
    EXPECT_THAT(r.log.notices, ElementsAre(CRunNotice::kEndedNormally));
    EXPECT_EQ(r.controller.OutcomeOf(CRunKind::kProgram), 0);
    EXPECT_FALSE(r.controller.Clock().Running());
    EXPECT_GE(r.log.samples.size(), 2u);
}

// The journal's facts keep each step's wait and ramp and when each ended; a wait that
// gives up is told as a notice and an alarm, and the program runs on.
TEST(Controller, TheJournalNotesWhenRampsAndWaitsEnded) {
    CControllerRig r(9);
    // The simulator heats with a lag of 1.0, and waits give up after 1 s: step 1's 26.0 degrees,
    // with a ramp of 50, is reached, while step 2's 90.0 degrees is not reached within that
    // second.
    r.rig.Model().SetHeatLag(1.0);
    r.rig.exp.maxWaitSeconds = 1;
    std::string complaint;
    // The cells after the cycle count are the wait flag and the ramp rate; an empty ramp cell
    // leaves the step without a ramp, so its ramp_end fact is empty.
    ASSERT_EQ(r.controller.StartProgram({{"00:00:01", "300", "26.0", "00:00:00", "1", "TRUE", "50"},
                                         {"00:00:01", "300", "90.0", "00:00:00", "1", "TRUE", ""}},
                                        &complaint),
              0)
        << complaint;
    ASSERT_TRUE(r.RunUntil(
        [&] { return r.controller.StepOf(CRunKind::kProgram) == CRunStep::kEnded; }, 30000));
    // The wait that gave up is told as a notice but does not end the program; the program still
    // ends normally.
    EXPECT_THAT(r.log.notices, ElementsAre(CRunNotice::kWaitTimedOut, CRunNotice::kEndedNormally));
    const std::vector<CAlarm>& alarms = r.controller.Alarms();
    ASSERT_EQ(alarms.size(), 1u) << "the wait that gave up wakes the operator";
    EXPECT_EQ(alarms[0].kind, CAlarmKind::kTempNotReached);
    // The alarm carries the set value of step 2, in tenths: 90.0 degrees is 900.
    EXPECT_EQ(alarms[0].setValue, 900);
    r.controller.WaitForJournal();
    const std::string csv = r.controller.JournalPath();
    const CJournalFacts facts =
        ParseFacts(test::ReadWholeFile(csv.substr(0, csv.size() - 4) + kRunFactsSuffix));
    EXPECT_EQ(FactOf(facts, "step1"),
              "run 00:00:01, speed 300, temperature 26.0, rest 00:00:00, cycles 1, wait yes, "
              "ramp 50.0 C/min");
    EXPECT_THAT(FactOf(facts, "step1.cycle1.ramp_end"), ::testing::Not(::testing::IsEmpty()));
    EXPECT_THAT(FactOf(facts, "step1.cycle1.wait_end"), ::testing::EndsWith(", reached"));
    EXPECT_THAT(FactOf(facts, "step2.cycle1.wait_end"), ::testing::EndsWith(", gave up"));
    EXPECT_EQ(FactOf(facts, "step2.cycle1.ramp_end"), "");
}

TEST(Controller, AStopTheOperatorTakesBackLeavesTheFunctionRunning) {
    CControllerRig r(9);
    CRunRequest request;
    request.speed = "300";
    std::string complaint;
    ASSERT_EQ(r.controller.Start(CRunKind::kSpeed, request, &complaint), 0);
    ASSERT_TRUE(r.RunUntil([&] { return !r.log.readings.empty(); }));
    // BeginStop only moves the run to kStopRequested; KeepRunning takes it back to kRunning while
    // the speed function goes on.
    r.controller.BeginStop(CRunKind::kSpeed);
    EXPECT_EQ(r.controller.StepOf(CRunKind::kSpeed), CRunStep::kStopRequested);
    r.controller.KeepRunning(CRunKind::kSpeed);
    EXPECT_EQ(r.controller.StepOf(CRunKind::kSpeed), CRunStep::kRunning);
    EXPECT_THAT(r.controller.RunningKinds(), ElementsAre(CRunKind::kSpeed));
    // The first value of a speed reading is the set speed, 300.
    EXPECT_EQ(r.log.readings.back().first, 300);
    // StopEverything stops every running function, so afterwards no kind is running.
    EXPECT_EQ(r.controller.StopEverything(), 0);
    EXPECT_TRUE(r.controller.RunningKinds().empty());
}

// A worker that fails ends its function: the operator is told, and a recording that lost
// its instrument for a while leaves a gap before its next sample.
TEST(Controller, AFailureEndsTheRunAndALostLinkLeavesAGap) {
    CControllerRig r(9);
    // A grace period of 3 s lets the recording wait for the instrument instead of failing at the
    // first bad reply.
    r.rig.exp.linkGraceMs = 3000;
    std::string complaint;
    ASSERT_EQ(r.controller.Start(CRunKind::kRecord, {}, &complaint), 0);
    ASSERT_TRUE(r.RunUntil([&] { return r.log.samples.size() >= 1; }));
    r.rig.device.Faults().Add(MAG_C_READ_SPEED, CFault{FaultKind::kBadChecksum, 0, 2});
    // The link is reported lost when the bad replies come, and that notice arrives before any new
    // sample.
    ASSERT_TRUE(r.RunUntil([&] { return !r.log.linkStates.empty(); }));
    const size_t before = r.log.samples.size();
    // The first sample after the link returns carries a non-zero gap, and the last link state told
    // is kLinkRestored.
    ASSERT_TRUE(r.RunUntil([&] { return r.log.samples.size() > before; }, 15000));
    EXPECT_GT(r.log.samples.back().gapSeconds, 0);
    EXPECT_EQ(r.log.linkStates.back(), kLinkRestored);
    ASSERT_EQ(r.controller.Stop(CRunKind::kRecord), 0);
    // The grace period is read when the next run starts, so with it at 0 the second recording ends
    // on its first bad reply.
    r.rig.exp.linkGraceMs = 0;
    ASSERT_EQ(r.controller.Start(CRunKind::kRecord, {}, &complaint), 0);
    // The log keeps the samples of the first recording, so the second recording's samples are
    // counted on top of those.
    ASSERT_TRUE(r.RunUntil([&] { return r.log.samples.size() > before + 1; }));
    r.rig.device.Faults().Add(MAG_C_READ_SPEED, CFault{FaultKind::kBadChecksum, 0, 1});
    ASSERT_TRUE(
        r.RunUntil([&] { return r.controller.StepOf(CRunKind::kRecord) == CRunStep::kEnded; }));
    EXPECT_THAT(r.log.notices, ElementsAre(CRunNotice::kEndedOnFailure));
    // A run that failed has outcome 1, while a program that ended normally has 0.
    EXPECT_EQ(r.controller.OutcomeOf(CRunKind::kRecord), 1);
}

}  // namespace
}  // namespace quorvel
