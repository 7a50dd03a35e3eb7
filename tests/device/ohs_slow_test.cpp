/*
 * Checks where the overhead instrument's command set B gives up. A state reply cut one byte short
 * of its eight is requested three times and logged as a timeout, while an unanswered set-speed
 * command is sent once and fails with -3.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/ohs_commands.h"
#include "support/sim_rig.h"

namespace quorvel {
namespace {

using sim::CFault;
using sim::FaultKind;
using test::COhsSimRig;
using ::testing::ElementsAre;

TEST(OhsSlowLimits, AStateReplyOneByteShortTimesOutThreeTimes) {
    COhsSimRig rig(0);
    // Every state reply stops after seven of its eight bytes.
    rig.device.Faults().Add(OHS_B_READ_STATE, CFault{FaultKind::kCutShort, 7, -1});
    COhsReply reply;
    EXPECT_EQ(rig.proc.TransactOhsB(OHS_B_READ_STATE, 0, 0, &reply), -3);
    EXPECT_THAT(rig.Codes(), ElementsAre(OHS_B_READ_STATE, OHS_B_READ_STATE, OHS_B_READ_STATE));
    EXPECT_THAT(rig.LogText(),
                ::testing::HasSubstr("expected to read8 bytes,the len of buffer is:7!"));
}

TEST(OhsSlowLimits, ASetSpeedWithoutReplyIsNotSentAgain) {
    COhsSimRig rig(0);
    rig.device.Faults().Add(OHS_B_SET_SPEED, CFault{FaultKind::kNoReply, 0, -1});
    EXPECT_EQ(rig.proc.TransactOhsB(OHS_B_SET_SPEED, 500, 2), -3);
    EXPECT_THAT(rig.Codes(), ElementsAre(OHS_B_SET_SPEED));
}

}  // namespace
}  // namespace quorvel
