/*
 * Tests the magnetic stirrer workers directly through StartRun and StopRun, on the C and B command
 * sets and on a model with short replies. Each test checks three things: the command codes the
 * device transcript shows, the messages the workers post to the test panel, and the outcome each
 * worker leaves on the experiment. They cover the start, tick and stop command sequences, and the
 * tenths sent for set temperatures. They also cover how shown values are drawn toward set values,
 * and what happens on a failing start command, on a missing mode and on a missing panel. Finally
 * they check how quickly a stop ends a worker that is waiting for the port lock or sleeping, and
 * that concurrent workers of one instrument never interleave request and reply frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "device/mag_commands.h"
#include "device/mag_operations.h"
#include "engine/control/run_control.h"
#include "engine/workers/mag_workers.h"
#include "engine/workers/worker_messages.h"
#include "support/exp_rig.h"
#include "support/request_frame.h"

namespace quorvel {
namespace {

using sim::CFault;
using sim::FaultKind;
using test::CMagExpRig;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<uint8_t> Head(const std::vector<uint8_t>& codes, size_t n) {
    // Returns at most n codes, so a short transcript compares as a shorter list instead of reading
    // past its end.
    return std::vector<uint8_t>(codes.begin(), codes.begin() + std::min(n, codes.size()));
}

// Runs a manual function until two data messages came, then stops it as the panel does.
struct CManualCase {
    const char* what;
    int model;
    CRunKind kind;
    unsigned dataMsg;
    // Only a prefix of the transcript of this length is compared, so later ticks do not matter.
    std::vector<uint8_t> start;  // the start commands, then the first tick
    // The transcript is cleared before the stop, so these are the first codes the stop sends.
    std::vector<uint8_t> stop;   // what the stop sends
};

TEST(MagWorkers, ManualRunsStartTickAndStopWithTheirCommands) {
    const CManualCase cases[] = {
        {"speed, C set",
         9,
         CRunKind::kSpeed,
         WM_SPEED_DATA,
         {MAG_C_SET_SPEED, MAG_C_STIR_SWITCH, MAG_C_READ_SPEED, MAG_C_READ_STATUS},
         {MAG_C_STIR_SWITCH}},
        {"speed, B set",
         1,
         CRunKind::kSpeed,
         WM_SPEED_DATA,
         {MAG_B_SET_SPEED, MAG_B_READ_STATE, MAG_B_TOGGLE_STIR, MAG_B_READ_VALUES,
          MAG_B_READ_STATE},
         {MAG_B_READ_STATE, MAG_B_TOGGLE_STIR}},
        {"speed, short replies",
         2,
         CRunKind::kSpeed,
         WM_SPEED_DATA,
         {MAG_B_READ_STATE, MAG_B_SET_SPEED, MAG_B_READ_VALUES, MAG_B_READ_STATE},
         {MAG_B_READ_STATE, MAG_B_SET_SPEED}},
        {"heating, C set with modes",
         9,
         CRunKind::kTemp,
         WM_TEMP_DATA,
         {MAG_C_SET_HEAT_MODE, MAG_C_SET_TEMP, MAG_C_HEAT_SWITCH, MAG_C_READ_TEMP,
          MAG_C_READ_STATUS},
         {MAG_C_HEAT_SWITCH}},
        {"heating, C set without modes",
         6,
         CRunKind::kTemp,
         WM_TEMP_DATA,
         {MAG_C_SET_TEMP, MAG_C_HEAT_SWITCH, MAG_C_READ_TEMP, MAG_C_READ_STATUS},
         {MAG_C_HEAT_SWITCH}},
        {"heating, B set",
         0,
         CRunKind::kTemp,
         WM_TEMP_DATA,
         {MAG_B_READ_STATE, MAG_B_STEP_HEAT_MODE, MAG_B_SET_TEMP, MAG_B_READ_STATE,
          MAG_B_TOGGLE_HEAT, MAG_B_READ_VALUES, MAG_B_READ_STATE},
         {MAG_B_READ_STATE, MAG_B_TOGGLE_HEAT}},
        {"timer, C set",
         9,
         CRunKind::kTimer,
         WM_TIMER_DATA,
         {MAG_C_SET_TIME, MAG_C_TIMER_SWITCH, MAG_C_READ_TIME},
         {MAG_C_TIMER_SWITCH}},
        {"timer, B set",
         1,
         CRunKind::kTimer,
         WM_TIMER_DATA,
         {MAG_B_SET_TIME, MAG_B_READ_STATE, MAG_B_TOGGLE_TIMER, MAG_B_READ_VALUES},
         {MAG_B_READ_STATE, MAG_B_TOGGLE_TIMER}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMagExpRig rig(c.model);
        rig.exp.SetSpeed = 600;
        rig.exp.SetTem = 45.5f;
        // Mode 2 is the heat mode that the "with modes" case sends first; models without heat
        // modes ignore it.
        rig.exp.TemCtrlMode = 2;
        // One hour and 30 minutes, so the timer runs count down from 90 minutes.
        rig.exp.SetTimeText("1", "30");
        ASSERT_EQ(StartRun(rig.family, c.kind, &rig.panel), 0);
        ASSERT_TRUE(rig.panel.WaitFor(c.dataMsg, 2, 6000));
        EXPECT_THAT(Head(rig.Codes(), c.start.size()), ElementsAreArray(c.start));
        rig.device.Transcript().Clear();
        ASSERT_EQ(StopRun(rig.family, c.kind), 0);
        const size_t posted = rig.panel.Messages().size();
        EXPECT_THAT(Head(rig.Codes(), c.stop.size()), ElementsAreArray(c.stop));
        // Each outcome starts at -1, so a sum of -3 shows that stopping a manual run sets none of
        // the three outcomes.
        EXPECT_EQ(rig.exp.SpeedRunRes + rig.exp.TemRunRes + rig.exp.TimerRunRes, -3)
            << "outcomes untouched";
        // 1.2 s is longer than one tick, so a worker still running after the stop would have
        // posted something by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        EXPECT_EQ(rig.panel.Messages().size(), posted) << "nothing posted after the stop";
        // Every message is a data message, so a stopped manual run posts no end message.
        for (const auto& m : rig.panel.Messages())
            EXPECT_EQ(m.msg, c.dataMsg);
    }
}

std::vector<uint8_t> FirstRequest(CMagExpRig& rig, uint8_t code) {
    for (const auto& e : rig.device.Transcript().Entries()) {
        // Byte 1 of a frame holds the command code; frames shorter than two bytes are skipped, and
        // an empty vector means no such request was sent.
        if (e.request && e.bytes.size() > 1 && e.bytes[1] == code) return e.bytes;
    }
    return {};
}

// Values a float cannot hold exactly must still go out in the tenths typed.
TEST(MagWorkers, SetTemperaturesGoOutInTheTenthsTyped) {
    const std::pair<float, int> values[] = {{37.6f, 376},   {45.3f, 453},   {40.1f, 401},
                                            {0.1f, 1},      {99.9f, 999},   {25.0f, 250},
                                            {340.0f, 3400}, {339.9f, 3399}, {550.0f, 5500},
                                            {549.9f, 5499}, {45.35f, 453},  {45.29f, 452}};
    const std::tuple<const char*, int, uint8_t> sets[] = {{"C set", 9, MAG_C_SET_TEMP},
                                                          {"B set", 0, MAG_B_SET_TEMP},
                                                          {"short replies", 2, MAG_B_SET_TEMP}};
    for (const auto& [name, model, code] : sets) {
        CMagExpRig rig(model);
        for (const auto& [degrees, tenths] : values) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(degrees));
            // One rig is used for every value of a set, and its transcript is cleared so that
            // FirstRequest finds this value's frame.
            rig.device.Transcript().Clear();
            ASSERT_EQ(StartHeating(rig.exp, degrees), 0);
            EXPECT_EQ(FirstRequest(rig, code), test::RequestFrame(code, tenths, 2));
        }
    }
    // Model 6 uses the C set without heat modes; a manual heating start there must send the same
    // 376 frame.
    CMagExpRig rig(6);  // a manual heating start takes the same way
    rig.exp.SetTem = 37.6f;
    ASSERT_EQ(StartRun(rig.family, CRunKind::kTemp, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_TEMP_DATA, 1, 5000));
    ASSERT_EQ(StopRun(rig.family, CRunKind::kTemp), 0);
    EXPECT_EQ(FirstRequest(rig, MAG_C_SET_TEMP), test::RequestFrame(MAG_C_SET_TEMP, 376, 2));
}

TEST(MagWorkers, DataMessagesCarryTheSetAndTheShownValue) {
    CMagExpRig rig(9);
    sim::CMagSimState s;
    s.setSpeed = 1000;
    // 980 against a set 1000 is within 30 rpm, so the speed shown is drawn to 999 or above.
    s.actualSpeed = 980;  // steady: the motor is there already
    s.stirOn = true;
    s.setTemp = 300;
    s.actualTemp = 28.0;
    s.heatOn = true;
    rig.Model().SetState(s);
    rig.exp.SetSpeed = 1000;
    rig.exp.SetTem = 30.0f;
    rig.exp.TemCtrlMode = 1;
    rig.exp.SetTimeText("1", "30");
    // The speed, heating and timer runs share one rig and run at the same time.
    for (const CRunKind kind : {CRunKind::kSpeed, CRunKind::kTemp, CRunKind::kTimer}) {
        ASSERT_EQ(StartRun(rig.family, kind, &rig.panel), 0);
    }
    ASSERT_TRUE(rig.panel.WaitFor(WM_TIMER_DATA, 1, 5000));
    ASSERT_TRUE(rig.panel.WaitFor(WM_SPEED_DATA, 1, 5000));
    ASSERT_TRUE(rig.panel.WaitFor(WM_TEMP_DATA, 1, 5000));
    for (const CRunKind kind : {CRunKind::kSpeed, CRunKind::kTemp, CRunKind::kTimer}) {
        EXPECT_EQ(StopRun(rig.family, kind), 0);
    }
    for (const auto& m : rig.panel.Messages()) {
        if (m.msg == WM_SPEED_DATA) {
            EXPECT_EQ(m.wParam, 1000u);
            EXPECT_GE(m.lParam, 999) << "within 30 rpm the shown speed is drawn toward the set one";
        } else if (m.msg == WM_TEMP_DATA) {
            EXPECT_EQ(m.wParam, 300u);
            // Both the message's set value and its shown value are in tenths: 300 is 30.0 degrees.
            EXPECT_EQ(m.lParam, 300) << "28.0 degrees while heating to 30.0 shows 30.0";
        } else if (m.msg == WM_TIMER_DATA) {
            EXPECT_EQ(m.wParam, 90u);
            EXPECT_EQ(m.lParam, 90) << "the countdown started from 90 minutes";
        }
    }
}

TEST(MagWorkers, AFailingStartCommandEndsTheRunWithItsEndMessageOnly) {
    CMagExpRig rig(9);
    // The device refuses the stir switch once, so the speed run fails during its start commands.
    rig.device.Faults().Add(MAG_C_STIR_SWITCH, CFault{FaultKind::kNak, 0, 1});
    rig.exp.SetSpeed = 500;
    ASSERT_EQ(StartRun(rig.family, CRunKind::kSpeed, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_SPEED_RUN_END, 1, 3000));
    rig.exp.JoinSpeedWorker();
    const auto messages = rig.panel.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].wParam, 1u);
    // The only message is the end message, with 1 for failure in wParam and 0 in lParam;
    // SpeedRunRes holds the same 1.
    EXPECT_EQ(messages[0].lParam, 0);
    EXPECT_EQ(rig.exp.SpeedRunRes, 1);
}

TEST(MagWorkers, ABSetHeatingRunWithoutAModeEndsAtOnce) {
    CMagExpRig rig(0);
    rig.exp.SetTem = 50.0f;
    // On the B set a heating run with mode 0 ends at once with outcome 1, before any command is
    // sent.
    rig.exp.TemCtrlMode = 0;
    ASSERT_EQ(StartRun(rig.family, CRunKind::kTemp, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_TEMP_RUN_END, 1, 3000));
    rig.exp.JoinTemWorker();
    EXPECT_EQ(rig.exp.TemRunRes, 1);
    EXPECT_TRUE(rig.Codes().empty());
}

TEST(MagWorkers, WithoutAPanelNothingIsDone) {
    CMagExpRig rig(9);
    // A marker value, to show that a worker started without a panel leaves the outcome as it was.
    rig.exp.SpeedRunRes = 7;
    // Called directly on an experiment with no panel, the speed worker returns 2 and sends
    // nothing; the B-set record worker given a null experiment returns 1.
    EXPECT_EQ(MagSpeedWorkerC(&rig.exp), 2);
    EXPECT_EQ(rig.exp.SpeedRunRes, 7);
    EXPECT_TRUE(rig.Codes().empty());
    EXPECT_EQ(MagRecordWorkerB(nullptr), 1);
}

TEST(MagWorkers, RecordingSamplesBothChannelsAndStampsItsStart) {
    CMagExpRig rig(9);
    ASSERT_EQ(StartRun(rig.family, CRunKind::kRecord, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 2, 5000));
    ASSERT_EQ(StopRun(rig.family, CRunKind::kRecord), 0);
    EXPECT_THAT(Head(rig.Codes(), 3),
                ElementsAre(MAG_C_READ_SPEED, MAG_C_READ_TEMP, MAG_C_READ_STATUS));
    EXPECT_THAT(rig.exp.GetStartStamp(),
                ::testing::MatchesRegex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"));
    const auto first = rig.panel.Messages().front();
    // A record-data lParam packs two tenths values, the set temperature in the high 16 bits and
    // the plate temperature in the low 16 bits: 250 and 220.
    EXPECT_EQ(first.lParam >> 16, 250) << "the simulator's set temperature, 25.0 degrees";
    EXPECT_EQ(first.lParam & 0xFFFF, 220) << "its plate at 22.0 degrees";
}

TEST(MagWorkers, AnInstrumentWithoutAMotorRecordsZeroSpeed) {
    // Model 3 has no motor; its recordings carry a speed of 0 and never send a speed reading.
    CMagExpRig rig(3);
    ASSERT_EQ(StartRun(rig.family, CRunKind::kRecord, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 2, 5000));
    ASSERT_EQ(StopRun(rig.family, CRunKind::kRecord), 0);
    for (const auto& m : rig.panel.Messages())
        EXPECT_EQ(m.wParam, 0u);
    EXPECT_EQ(rig.device.Transcript().CountRequests(MAG_C_READ_SPEED), 0);
}

TEST(MagWorkers, AStopWhileTheWorkerWaitsForTheLockEndsItAtOnce) {
    CMagExpRig rig(9);
    ASSERT_EQ(StartRun(rig.family, CRunKind::kRecord, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 1, 5000));
    // The test takes the port lock itself, so the record worker blocks on it at its next tick.
    ASSERT_TRUE(rig.exp.portLock.Wait(5000));  // another thread holds the channel
    const size_t posted = rig.panel.Messages().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the worker now waits for it
    const int64_t start = MonotonicMs();
    rig.exp.RecordThread->RequestStop();
    rig.exp.JoinRecordWorker();
    // The stop must end the blocked worker within 500 ms, and the lock is given back only after
    // the join.
    EXPECT_LT(MonotonicMs() - start, 500);
    rig.exp.portLock.Set();
    EXPECT_EQ(rig.panel.Messages().size(), posted);
    // A worker stopped while waiting posts nothing more, and its outcome stays -1.
    EXPECT_EQ(rig.exp.RecordRunRes, -1);
}

TEST(MagWorkers, AStopWhileTheWorkerSleepsEndsItBeforeItsNextTick) {
    CMagExpRig rig(9);
    ASSERT_EQ(StartRun(rig.family, CRunKind::kRecord, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 1, 5000));
    const int64_t start = MonotonicMs();
    ASSERT_EQ(StopRun(rig.family, CRunKind::kRecord), 0);
    EXPECT_LT(MonotonicMs() - start, 500);
    EXPECT_FALSE(rig.exp.RecordThread);
    // A stopped recording posts no end message, and StopRun clears RecordThread.
    EXPECT_EQ(rig.panel.Count(WM_RECORD_END), 0);
}

TEST(MagWorkers, FiveWorkersOfOneInstrumentNeverInterleaveFrames) {
    CMagExpRig rig(9);
    rig.exp.SetSpeed = 400;
    rig.exp.SetTem = 40.0f;
    rig.exp.TemCtrlMode = 1;
    rig.exp.SetTimeText("0", "20");
    // The program's step has a run time of 3 s and a rest of 1 s, so the program worker also sends
    // commands while the other four run.
    rig.exp.AppendStep(MagStepPrm{3.0f, 300, 35.0f, 1.0f, 1});
    for (const CRunKind kind : {CRunKind::kSpeed, CRunKind::kTemp, CRunKind::kTimer,
                                CRunKind::kRecord, CRunKind::kProgram}) {
        ASSERT_EQ(StartRun(rig.family, kind, &rig.panel), 0);
    }
    // Six record-data messages: the recording and the program both post them, so this gives every
    // worker time to tick more than once.
    ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 6, 8000));
    for (const CRunKind kind : {CRunKind::kSpeed, CRunKind::kTemp, CRunKind::kTimer,
                                CRunKind::kRecord, CRunKind::kProgram}) {
        EXPECT_EQ(StopRun(rig.family, kind), 0);
    }
    const auto entries = rig.device.Transcript().Entries();
    ASSERT_GT(entries.size(), 20u);
    // Entries are read as request and reply pairs; any request sent before the reply to the
    // previous one would break the pairing or the matching code in byte 1.
    for (size_t i = 0; i + 1 < entries.size(); i += 2) {
        ASSERT_TRUE(entries[i].request) << i;
        ASSERT_FALSE(entries[i + 1].request) << i;
        ASSERT_EQ(entries[i + 1].bytes[1], entries[i].bytes[1]) << i;
    }
}

}  // namespace
}  // namespace quorvel
