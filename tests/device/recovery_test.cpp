#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "device/mag_commands.h"
#include "platform/clock.h"
#include "support/sim_rig.h"
#include "support/temp_dir.h"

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

// After a full recovery failed, each write tries once at once: a caller that retries
// about once a second is not held up, and finds the device as soon as it is back.
TEST(MagRecovery, ADeviceStillAwayAfterItsRecoveryIsTriedOnceAtOnce) {
    CMagSimRig rig(9);
    rig.device.Vanish(5000);
    SleepMs(100);
    const uint8_t frame[] = {0xFE, 0xA0, 0, 0, 0, 0xA0};
    EXPECT_EQ(rig.proc.WriteBytes(frame, 6), -1);
    EXPECT_FALSE(rig.proc.IsPortOpen());
    const int64_t start = MonotonicMs();
    EXPECT_EQ(rig.proc.WriteBytes(frame, 6), -1);
    EXPECT_LT(MonotonicMs() - start, 500);
    while (!rig.device.Present())
        SleepMs(50);
    CMagReply reply;
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_SPEED, 0, 0, &reply), 0);
    EXPECT_EQ(rig.proc.ClosePort(), 0);
    EXPECT_EQ(rig.proc.WriteBytes(frame, 6), -3) << "a port closed on purpose is not reopened";
}

// A USB adapter pulled out while open comes back under another device name; the name
// it has under /dev/serial/by-id/ leads to it.
TEST(MagRecovery, AnAdapterBackUnderAnotherNameIsFoundByItsStableName) {
    CMagSimRig rig(9);
    const test::CTempDir byId;
    const std::string stable = byId.File("usb-Quorvel_Sim_0001-if00-port0");
    std::filesystem::create_symlink(rig.device.PortPath(), stable);
    rig.proc.byIdFolder = byId.Dir();
    rig.proc.ReleasePort();
    ASSERT_EQ(rig.proc.OpenPort(), 0);
    EXPECT_EQ(rig.proc.StablePath(), stable);
    const std::string renamed = rig.device.PortPath() + "-again";
    std::filesystem::remove(stable);
    std::filesystem::create_symlink(renamed, stable);  // as the system renames it
    rig.device.Vanish(300, renamed);
    SleepMs(100);
    CMagReply reply;
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_SPEED, 0, 0, &reply), 0);
    EXPECT_EQ(rig.proc.StablePath(), stable);
    EXPECT_EQ(StableNameOf("/nonexistent/ttyQ9", byId.Dir()), "");
}

}  // namespace
}  // namespace quorvel
