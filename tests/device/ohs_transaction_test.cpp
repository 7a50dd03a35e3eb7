/*
 * Runs overhead-instrument transactions over the simulator for both command sets. It covers speed,
 * level, auxiliary, time and status round trips, levels refused for a model, the exact set-B speed
 * frame, and the stop, wait and restart order for a running motor. It also checks which result
 * code a failing composite step gives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/ohs_commands.h"
#include "platform/clock.h"
#include "support/sim_rig.h"

namespace quorvel {
namespace {

using sim::CFault;
using sim::FaultKind;
using test::COhsSimRig;
using ::testing::ElementsAre;

TEST(OhsTransaction, CommandSetCSpeedLevelAuxAndTime) {
    COhsSimRig rig(3);
    COhsReply reply;
    ASSERT_EQ(rig.proc.TransactOhsC(OHS_C_SET_SPEED, 800, 2), 0);
    // Level 2 of the three-level selection, read back at the end from the simulated state.
    ASSERT_EQ(rig.proc.SelectLevel3(2), 0);
    ASSERT_EQ(rig.proc.TransactOhsC(OHS_C_STIR_SWITCH, 1, 1), 0);
    ASSERT_EQ(rig.proc.TransactOhsC(OHS_C_READ_SPEED, 0, 0, &reply), 0);
    EXPECT_EQ(reply.pair.setValue, 800);
    ASSERT_EQ(rig.proc.TransactOhsC(OHS_C_READ_AUX, 0, 0, &reply), 0);
    EXPECT_EQ(reply.aux.auxState, 1);
    EXPECT_GE(reply.aux.auxValue, 100);
    ASSERT_EQ(rig.proc.TransactOhsC(OHS_C_SET_TIME, 45, 2), 0);
    ASSERT_EQ(rig.proc.TransactOhsC(OHS_C_READ_TIME, 0, 0, &reply), 0);
    EXPECT_EQ(reply.pair.setValue, 45);
    // Right after setting 45, the actual time still equals the set time.
    EXPECT_EQ(reply.pair.actualValue, 45);
    ASSERT_EQ(rig.proc.TransactOhsC(OHS_C_READ_STATUS, 0, 0, &reply), 0);
    EXPECT_EQ(reply.status.flags[0], 1);
    EXPECT_EQ(rig.Model().State().level, 2);
}

TEST(OhsTransaction, LevelsOutsideTheModelAreRefusedBeforeSending) {
    COhsSimRig rig(5);
    // Model 5 has only the level-2 selection. A level-2 value of 3 and a level-3 value of 0 are
    // refused with -1 before any write. A level-3 value of 3 is sent, but the instrument refuses
    // it with -2.
    EXPECT_EQ(rig.proc.SelectLevel2(3), -1);
    EXPECT_EQ(rig.proc.SelectLevel3(0), -1);
    EXPECT_TRUE(rig.Codes().empty());
    EXPECT_EQ(rig.proc.SelectLevel2(2), 0);
    EXPECT_EQ(rig.proc.SelectLevel3(3), -2) << "the two-level instrument refuses level 3";
}

TEST(OhsTransaction, CommandSetBSpeedFrameAndTimer) {
    COhsSimRig rig(1);
    EXPECT_EQ(rig.proc.StartStirOhSB(300), 0);
    const auto entries = rig.device.Transcript().Entries();
    ASSERT_EQ(entries.size(), 4u);
    // FE, code B1, 300 as 0x01 0x2C with the high byte first, a zero, then 0xB1 + 0x01 + 0x2C =
    // 0xDE. Entries 0 and 1 are the state request and reply that come before it.
    EXPECT_THAT(entries[2].bytes, ElementsAre(0xFE, 0xB1, 0x01, 0x2C, 0x00, 0xDE));
    ASSERT_EQ(rig.proc.TransactOhsB(OHS_B_SET_TIME, 20, 2), 0);
    int32_t set = 0, remaining = 0;
    ASSERT_EQ(rig.proc.ReadTimerOhSB(&set, &remaining), 0);
    EXPECT_EQ(set, 20);
    EXPECT_EQ(remaining, 20);
}

TEST(OhsTransaction, ARunningMotorIsStoppedAndGivenTimeBeforeTheNewSpeed) {
    COhsSimRig rig(0);
    sim::COhsSimState running;
    running.stirOn = true;
    running.setSpeed = 200;
    rig.Model().SetState(running);
    const int64_t start = MonotonicMs();
    EXPECT_EQ(rig.proc.StartStirOhSB(500), 0);
    // The motor is already running at 200, so the start reads the state and sends a first set
    // speed to stop it. It then waits at least 2000 ms before sending 500.
    EXPECT_GE(MonotonicMs() - start, 2000);
    EXPECT_THAT(rig.Codes(), ElementsAre(OHS_B_READ_STATE, OHS_B_SET_SPEED, OHS_B_SET_SPEED));
    EXPECT_EQ(rig.Model().State().setSpeed, 500);
    EXPECT_EQ(rig.proc.StopStirOhSB(), 0);
    EXPECT_EQ(rig.proc.StopStirOhSB(), 0);
    // The first stop sends a set speed. The second finds the motor off and sends none, leaving
    // three in all.
    EXPECT_EQ(rig.device.Transcript().CountRequests(OHS_B_SET_SPEED), 3)
        << "second stop sent nothing";
}

TEST(OhsTransaction, CompositeResultsTellWhichStepFailed) {
    COhsSimRig rig(0);
    rig.device.Faults().Add(OHS_B_READ_STATE, CFault{FaultKind::kBadChecksum, 0, 1});
    // A bad state read gives -1 and a refused set speed gives -3, so the code tells the two steps
    // apart. An invalid values reply makes ReadTimerOhSB return -1.
    EXPECT_EQ(rig.proc.StartStirOhSB(500), -1);
    rig.device.Faults().Add(OHS_B_SET_SPEED, CFault{FaultKind::kNak, 0, 1});
    EXPECT_EQ(rig.proc.StartStirOhSB(500), -3);
    rig.device.Faults().Add(OHS_B_READ_VALUES, CFault{FaultKind::kWrongEcho, 0, 1});
    EXPECT_EQ(rig.proc.ReadTimerOhSB(nullptr, nullptr), -1);
}

}  // namespace
}  // namespace quorvel
