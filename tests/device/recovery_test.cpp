#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/mag_commands.h"
#include "platform/clock.h"
#include "support/sim_rig.h"

namespace quorvel {
namespace {

using test::CMagSimRig;
using ::testing::HasSubstr;
using ::testing::Not;

// A USB adapter pulled and put back at the same device path.
TEST(MagRecovery, AWriteAfterTheDeviceCameBackReopensThePort) {
    CMagSimRig rig(9);
    rig.device.Vanish(300);
    SleepMs(100);
    CMagReply reply;
    const int64_t start = MonotonicMs();
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_SPEED, 0, 0, &reply), 0);
    EXPECT_GE(MonotonicMs() - start, 1600);
    EXPECT_TRUE(rig.proc.IsPortOpen());
    EXPECT_THAT(rig.LogText(), Not(HasSubstr("\xD0\xB4\xCA\xA7\xB0\xDC")));
}

TEST(MagRecovery, ADeviceThatStaysAwayIsReopenedTwiceThenGivenUp) {
    CMagSimRig rig(9);
    rig.device.Vanish(-1);
    SleepMs(100);
    const uint8_t frame[] = {0xFE, 0xA0, 0, 0, 0, 0xA0};
    const int64_t start = MonotonicMs();
    EXPECT_EQ(rig.proc.WriteBytes(frame, 6), -1);
    EXPECT_GE(MonotonicMs() - start, 3200);
    EXPECT_THAT(rig.LogText(), HasSubstr("Send     6: FE A0 00 00 00 A0    "));
    EXPECT_THAT(rig.LogText(), HasSubstr("\xD0\xB4\xCA\xA7\xB0\xDC"
                                         "1\r\n"));
}

}  // namespace
}  // namespace quorvel
