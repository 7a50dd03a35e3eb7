/*
 * Contrasts the magnetic instrument's give-up rules. A heat toggle whose reply is lost is waited
 * on for 9000 ms and sent only once, while an unanswered command-set C speed read is sent three
 * times before failing with -3.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/mag_commands.h"
#include "platform/clock.h"
#include "support/sim_rig.h"

namespace quorvel {
namespace {

using sim::CFault;
using sim::FaultKind;
using test::CMagSimRig;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(MagSlowLimits, ATogglesLostReplyIsNeverSentAgain) {
    CMagSimRig rig(0);
    rig.device.Faults().Add(MAG_B_TOGGLE_HEAT, CFault{FaultKind::kNoReply, 0, -1});
    const int64_t start = MonotonicMs();
    EXPECT_EQ(rig.proc.TransactB(MAG_B_TOGGLE_HEAT, 0, 0), -3);
    // The single wait lasts the full 9000 ms that the timeout line reports.
    EXPECT_GE(MonotonicMs() - start, 9000);
    EXPECT_THAT(rig.Codes(), ElementsAre(MAG_B_TOGGLE_HEAT));
    EXPECT_THAT(rig.LogText(), HasSubstr("Read time out,Time:9000ms,expected to read6 bytes,"
                                         "the len of buffer is:0!\r\n"));
}

TEST(MagSlowLimits, OtherCommandsAreSentThreeTimesBeforeGivingUp) {
    CMagSimRig rig(9);
    rig.device.Faults().Add(MAG_C_READ_SPEED, CFault{FaultKind::kNoReply, 0, -1});
    CMagReply reply;
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_SPEED, 0, 0, &reply), -3);
    EXPECT_THAT(rig.Codes(), ElementsAre(MAG_C_READ_SPEED, MAG_C_READ_SPEED, MAG_C_READ_SPEED));
}

}  // namespace
}  // namespace quorvel
