/*
 * Feeds malformed, split, truncated and vanishing replies from a simulated stirrer through
 * TransactC. It checks the return codes, how long the exchange takes and what is written to the
 * traffic log. Each test builds a CMagSimRig for model 9 and arms faults on the simulated device
 * before the exchange.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "device/mag_commands.h"
#include "platform/clock.h"
#include "support/sim_rig.h"

namespace quorvel {
namespace {

using sim::CFault;
using sim::FaultKind;
using test::CMagSimRig;
using ::testing::HasSubstr;

TEST(MagBadInput, LeftoverBytesOfAMalformedReplyDoNotSpoilTheNextExchange) {
    CMagSimRig rig(9);
    CMagReply reply;
    rig.device.Faults().Add(MAG_C_READ_SPEED, CFault{FaultKind::kGarbage, 3, 1});
    // The garbage reply is reported as -4, and the next exchange of the same command still
    // succeeds.
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_SPEED, 0, 0, &reply), -4);
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_SPEED, 0, 0, &reply), 0);
    // Surplus bytes after this reply must not be taken as the start of the reply to the following
    // READ_TEMP exchange.
    rig.device.Faults().Add(MAG_C_READ_SPEED, CFault{FaultKind::kOverLong, 7, 1});
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_SPEED, 0, 0, &reply), 0);
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_TEMP, 0, 0, &reply), 0);
}

TEST(MagBadInput, AReplyInTwoPiecesIsPutTogether) {
    CMagSimRig rig(9);
    rig.device.Faults().Add(MAG_C_READ_STATUS, CFault{FaultKind::kSplit, 300, 1});
    CMagReply reply;
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_STATUS, 0, 0, &reply), 0);
}

TEST(MagBadInput, HalfAFrameThatNeverCompletesTimesOut) {
    CMagSimRig rig(9);
    rig.device.Faults().Add(CMD_HANDSHAKE, CFault{FaultKind::kCutShort, 3, -1});
    const int64_t start = MonotonicMs();
    EXPECT_EQ(rig.proc.TransactC(CMD_HANDSHAKE, 0, 0), -3);
    // The wait for the rest of the frame must end within 4 seconds, and the log must name the 3
    // bytes that did arrive.
    EXPECT_LT(MonotonicMs() - start, 4000);
    EXPECT_THAT(rig.LogText(), HasSubstr("expected to read6 bytes,the len of buffer is:3!"));
}

TEST(MagBadInput, ADeviceThatVanishesMidExchangeIsReopenedWhenItComesBack) {
    CMagSimRig rig(9);
    rig.device.Faults().Add(CMD_HANDSHAKE, CFault{FaultKind::kDelay, 600, 1});
    std::thread unplug([&] {
        SleepMs(150);
        rig.device.Vanish(800);
    });
    const int64_t start = MonotonicMs();
    const int rc = rig.proc.TransactC(CMD_HANDSHAKE, 0, 0);
    const int64_t took = MonotonicMs() - start;
    unplug.join();
    EXPECT_EQ(rc, 0);
    // The bound is 1200 + 3200 + 1200 = 5600 ms. Within it the device must come back from its 800
    // ms absence and the handshake must still be answered.
    EXPECT_LT(took, 1200 + 2 * 1600 + 1200);
    EXPECT_THAT(rig.LogText(), HasSubstr("Read data(6 bytes)failed,timeout is:5000ms,0!\r\n"));
    EXPECT_THAT(rig.LogText(), HasSubstr("\tRecved     4: 00 00 00 00    "));
}

}  // namespace
}  // namespace quorvel
