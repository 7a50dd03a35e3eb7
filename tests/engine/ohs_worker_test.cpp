/*
 * Tests the overhead stirrer workers against a simulated device held in a COhsExpRig, whose number
 * picks the model: 0 gives the B command set, while 3, 4 and 5 give the C set. Each run test
 * starts a run with StartRun, waits for the panel's end message and joins the worker before it
 * inspects anything. It then compares the request frames or codes the device received and the
 * messages posted to the panel. The last test checks level names and their reverse lookup per
 * model.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/ohs_commands.h"
#include "engine/control/run_control.h"
#include "engine/experiment/ohs_levels.h"
#include "engine/workers/ohs_workers.h"
#include "engine/workers/worker_messages.h"
#include "language/language_info.h"
#include "support/exp_rig.h"
#include "support/request_frame.h"

namespace quorvel {
namespace {

using test::COhsExpRig;
using test::RequestFrame;
using ::testing::ElementsAre;

// Keeps only the requests from the device transcript, in the order sent, dropping the replies.
std::vector<std::vector<uint8_t>> Requests(sim::CSimDevice& device) {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& e : device.Transcript().Entries()) {
        if (e.request) out.push_back(e.bytes);
    }
    return out;
}

// The program reads the timer first and writes it back at the end; each step sets its time,
// selects its level, sets its speed and switches stirring on, then off.
TEST(OhsWorkers, CSetProgramGivesTheTimerBackAndSetsItForLevelThreeSteps) {
    COhsExpRig rig(3);
    sim::COhsSimState s;
    s.setTime = 30;
    s.remaining = 30;
    // The simulated timer holds 30, so the closing SET_TIME of 30 shows that the read value is
    // written back.
    rig.Model().SetState(s);
    rig.exp.AppendStep(OhSStepPrm{1.0f, 400, 3});
    rig.exp.AppendStep(OhSStepPrm{0.5f, 500, 1});
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 10000));
    rig.exp.JoinProgWorker();
    const auto reqs = Requests(rig.device);
    // Only the first step is followed by a speed read and an aux read; the second step has no
    // tick, so it gets no readings.
    const std::vector<std::vector<uint8_t>> expected = {
        RequestFrame(OHS_C_READ_TIME, 0, 0),    RequestFrame(OHS_C_SET_TIME, 30, 2),
        RequestFrame(OHS_C_SELECT_LEVEL, 3, 1), RequestFrame(OHS_C_SET_SPEED, 400, 2),
        RequestFrame(OHS_C_STIR_SWITCH, 1, 1),  RequestFrame(OHS_C_READ_SPEED, 0, 0),
        RequestFrame(OHS_C_READ_AUX, 0, 0),     RequestFrame(OHS_C_STIR_SWITCH, 0, 1),
        RequestFrame(OHS_C_SET_TIME, 0, 2),     RequestFrame(OHS_C_SELECT_LEVEL, 1, 1),
        RequestFrame(OHS_C_SET_SPEED, 500, 2),  RequestFrame(OHS_C_STIR_SWITCH, 1, 1),
        RequestFrame(OHS_C_STIR_SWITCH, 0, 1),  RequestFrame(OHS_C_SET_TIME, 30, 2),
    };
    EXPECT_EQ(reqs, expected);
    const auto messages = rig.panel.Messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].msg, WM_PROG_POSITION);
    EXPECT_EQ(messages[1].msg, WM_RECORD_DATA);
    // The high 16 bits of wParam carry the speed read back, 400 here.
    EXPECT_EQ(messages[1].wParam >> 16, 400u);
    EXPECT_EQ(messages[2].msg, WM_PROG_POSITION) << "the second step, of no tick";
    EXPECT_EQ(messages[3].msg, WM_PROGRAM_END);
    EXPECT_EQ(messages[3].wParam, 0u);
    EXPECT_EQ(rig.exp.ProgRunRes, 0);
}

// With the B set, no level is selected, and each step reads values and state before it sets its
// speed.
TEST(OhsWorkers, BSetProgramIgnoresLevelsAndPostsNoReading) {
    COhsExpRig rig(0);
    rig.exp.AppendStep(OhSStepPrm{1.0f, 700, 2});
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 10000));
    rig.exp.JoinProgWorker();
    EXPECT_THAT(rig.Codes(),
                ElementsAre(OHS_B_READ_VALUES, OHS_B_SET_TIME, OHS_B_READ_STATE, OHS_B_SET_SPEED,
                            OHS_B_READ_VALUES, OHS_B_READ_STATE, OHS_B_SET_SPEED, OHS_B_SET_TIME));
    const auto messages = rig.panel.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].msg, WM_PROG_POSITION);
    EXPECT_EQ(messages[1].msg, WM_RECORD_DATA);
    // An lParam of 0 is the absence of a reading in the record message.
    EXPECT_EQ(messages[1].lParam, 0);
    EXPECT_EQ(rig.exp.ProgRunRes, 0);
}

// A program with no steps still reads the timer and writes it back.
TEST(OhsWorkers, AnEmptyCSetProgramReadsAndWritesTheTimerBack) {
    COhsExpRig rig(4);
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 5000));
    rig.exp.JoinProgWorker();
    EXPECT_THAT(rig.Codes(), ElementsAre(OHS_C_READ_TIME, OHS_C_SET_TIME));
    EXPECT_EQ(rig.exp.ProgRunRes, 0);
}

// Model 5 has only two levels (see OhsLevelName below), so level 3 makes the run fail after the
// speed is set and before stirring is switched on. The result is 1, and only the end message is
// posted.
TEST(OhsWorkers, ALevelTheModelLacksEndsTheSpeedRunBeforeTheMotorStarts) {
    COhsExpRig rig(5);
    rig.exp.SetSpeed = 300;
    rig.exp.SetLevel = 3;
    ASSERT_EQ(StartRun(rig.family, CRunKind::kSpeed, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_SPEED_RUN_END, 1, 5000));
    rig.exp.JoinSpeedWorker();
    EXPECT_THAT(rig.Codes(), ElementsAre(OHS_C_SET_SPEED));
    EXPECT_EQ(rig.panel.Messages().size(), 1u);
    EXPECT_EQ(rig.exp.SpeedRunRes, 1);
}

// With a time of 0:0 the run posts one timer reading, then ends with wParam 0.
TEST(OhsWorkers, ATimerThatRanOutEndsTheRunWithOutcomeZero) {
    COhsExpRig rig(3);
    rig.exp.SetTimeText("0", "0");
    ASSERT_EQ(StartRun(rig.family, CRunKind::kTimer, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_TIMER_RUN_END, 1, 5000));
    rig.exp.JoinTimerWorker();
    const auto messages = rig.panel.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].msg, WM_TIMER_DATA);
    EXPECT_EQ(messages[1].wParam, 0u);
    EXPECT_EQ(rig.exp.TimerRunRes, 0);
}

// All four manual runs start together and run concurrently, with speed 900, level 2 and a timer of
// 0 h 10 min.
TEST(OhsWorkers, ManualRunsReportAndStop) {
    COhsExpRig rig(4);
    rig.exp.SetSpeed = 900;
    rig.exp.SetLevel = 2;
    rig.exp.SetTimeText("0", "10");
    for (const CRunKind kind :
         {CRunKind::kSpeed, CRunKind::kTemp, CRunKind::kTimer, CRunKind::kRecord}) {
        ASSERT_EQ(StartRun(rig.family, kind, &rig.panel), 0);
    }
    ASSERT_TRUE(rig.panel.WaitFor(WM_TIMER_DATA, 1, 5000));
    ASSERT_TRUE(rig.panel.WaitFor(WM_TEMP_DATA, 2, 5000));
    // Clears the transcript once readings have arrived, so only the commands sent by the stops are
    // checked.
    rig.device.Transcript().Clear();
    for (const CRunKind kind :
         {CRunKind::kSpeed, CRunKind::kTemp, CRunKind::kTimer, CRunKind::kRecord}) {
        EXPECT_EQ(StopRun(rig.family, kind), 0);
    }
    EXPECT_THAT(rig.Codes(), ElementsAre(OHS_C_STIR_SWITCH))
        << "only the speed stop sends a command";
    // Speed readings echo the set 900, and timer readings echo the 10 from SetTimeText.
    for (const auto& m : rig.panel.Messages()) {
        if (m.msg == WM_SPEED_DATA) {
            EXPECT_EQ(m.wParam, 900u);
        } else if (m.msg == WM_TEMP_DATA) {
            EXPECT_LE(m.wParam, 1u) << "the state byte";
        } else if (m.msg == WM_TIMER_DATA) {
            EXPECT_EQ(m.wParam, 10u);
        }
    }
    // The selected level reached the simulated model.
    EXPECT_EQ(rig.Model().State().level, 2);
}

// For the level-3 model, level 2 maps to text 187; for model 5 it maps to 190; a level beyond the
// model's range, or any level on the B set, maps to "". The reverse lookup accepts a name in
// either language, but only the model's own names: 189 is a model-5 name, so model 3 returns -1.
TEST(OhsLevels, NamesAndTheirReverse) {
    COhSInstru three, two, bset;
    SetOhsModel(three, 3);
    SetOhsModel(two, 5);
    SetOhsModel(bset, 0);
    const CLanguageInfo* texts = CLanguageInfo::GetInstance();
    EXPECT_EQ(OhsLevelName(three, 2), texts->GetText(187));
    EXPECT_EQ(OhsLevelName(two, 2), texts->GetText(190));
    EXPECT_EQ(OhsLevelName(two, 3), "");
    EXPECT_EQ(OhsLevelName(bset, 1), "");
    EXPECT_EQ(OhsLevelOfName(three, texts->GetText(188, 1)), 3)
        << "English name while Chinese is active";
    EXPECT_EQ(OhsLevelOfName(three, texts->GetText(189, 0)), -1);
    EXPECT_EQ(OhsLevelOfName(two, texts->GetText(189, 0)), 1);
    EXPECT_EQ(OhsLevelOfName(bset, texts->GetText(186, 0)), -1);
    EXPECT_EQ(OhsLevelOfName(two, ""), -1);
}

}  // namespace
}  // namespace quorvel
