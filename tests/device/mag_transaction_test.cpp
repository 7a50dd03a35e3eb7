/*
 * Exercises single magnetic-instrument transactions over the simulator for both command sets. It
 * covers set-then-read round trips, the short-reply variant, frames that cannot be built, repeats
 * after silence, invalid replies, the unchecked timer-toggle echo and a port lock that is not
 * freed. The results seen here are 0 on success, -1 when the lock is not obtained in time, and -2
 * for a frame that cannot be built. A silent instrument gives -3 after its attempts, and a reply
 * that is invalid or has no record to decode into gives -4.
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
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(MagTransaction, CommandSetCSetsAndReadsBack) {
    CMagSimRig rig(9);
    CMagReply reply;
    ASSERT_EQ(rig.proc.TransactC(MAG_C_READ_IDENT, 0, 0, &reply), 0);
    EXPECT_THAT(reply.ident.b, ElementsAre(1, 1, 1, 5, 2, 0));
    ASSERT_EQ(rig.proc.TransactC(MAG_C_SET_SPEED, 640, 2), 0);
    ASSERT_EQ(rig.proc.TransactC(MAG_C_STIR_SWITCH, 1, 1), 0);
    ASSERT_EQ(rig.proc.TransactC(MAG_C_READ_SPEED, 0, 0, &reply), 0);
    // The read-back set value is the 640 sent two transactions earlier.
    EXPECT_EQ(reply.pair.setValue, 640);
    ASSERT_EQ(rig.proc.ReadStatusC(&reply.status), 0);
    EXPECT_EQ(reply.status.stirOn, 1);
    EXPECT_EQ(reply.status.heatOn, 0);
    // Without a reply record, the read fails with -4.
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_SPEED, 0, 0, nullptr), -4)
        << "no record to decode into";
}

TEST(MagTransaction, CommandSetBTogglesAndReadsTheState) {
    CMagSimRig rig(0);
    CMagReply reply;
    ASSERT_EQ(rig.proc.TransactB(MAG_B_SET_TEMP, 455, 2), 0);
    ASSERT_EQ(rig.proc.TransactB(MAG_B_TOGGLE_HEAT, 0, 0), 0);
    ASSERT_EQ(rig.proc.TransactB(MAG_B_READ_STATE, 0, 0, &reply), 0);
    // The state reports off flags: heat was toggled on, while stir was never switched, so stirOff
    // stays 1.
    EXPECT_EQ(reply.state.heatOff, 0);
    EXPECT_EQ(reply.state.stirOff, 1);
    ASSERT_EQ(rig.proc.TransactB(MAG_B_READ_VALUES, 0, 0, &reply), 0);
    EXPECT_EQ(reply.values.setTemp, 455);
}

TEST(MagTransaction, ShortReplyInstrumentsAnswerInElevenBytes) {
    CMagSimRig rig(2);
    CMagReply reply;
    ASSERT_EQ(rig.proc.TransactB(MAG_B_SET_SPEED, 300, 2), 0);
    ASSERT_EQ(rig.proc.TransactB(MAG_B_READ_STATE, 0, 0, &reply), 0);
    // On this short-reply model, setting a speed alone leaves the stirrer reported as on.
    EXPECT_EQ(reply.state.stirOff, 0) << "the set speed is the switch";
    ASSERT_EQ(rig.proc.TransactB(MAG_B_READ_VALUES, 0, 0, &reply), 0);
    EXPECT_EQ(reply.values.setSpeed, 300);
    EXPECT_EQ(reply.values.setTime, 0);
}

TEST(MagTransaction, AnUnbuildableFrameSendsNothing) {
    CMagSimRig rig(9);
    // Value lengths 4 and 7 cannot be framed, so -2 comes back and nothing is written.
    EXPECT_EQ(rig.proc.TransactC(MAG_C_SET_SPEED, 500, 4), -2);
    EXPECT_EQ(rig.proc.TransactC(MAG_C_SET_SPEED, 500, 7), -2);
    EXPECT_TRUE(rig.Codes().empty());
    // A handshake right afterwards succeeds, which shows the failed builds released the port lock.
    EXPECT_EQ(rig.proc.TransactC(CMD_HANDSHAKE, 0, 0), 0) << "the lock was released";
}

TEST(MagTransaction, ASilentHandshakeIsSentTwiceThenFails) {
    CMagSimRig rig(9);
    rig.device.Faults().Add(CMD_HANDSHAKE, CFault{FaultKind::kNoReply, 0, -1});
    const int64_t start = MonotonicMs();
    EXPECT_EQ(rig.proc.TransactC(CMD_HANDSHAKE, 0, 0), -3);
    const int64_t took = MonotonicMs() - start;
    EXPECT_THAT(rig.Codes(), ElementsAre(CMD_HANDSHAKE, CMD_HANDSHAKE));
    // Two silent attempts, each waiting the 1200 ms named in the log line, take at least 2400 ms.
    EXPECT_GE(took, 2400);
    EXPECT_LT(took, 4000);
    EXPECT_THAT(rig.LogText(), HasSubstr("Read time out,Time:1200ms,expected to read6 bytes"));
}

TEST(MagTransaction, AFailedExchangeIsRepeatedUntilOneSucceeds) {
    CMagSimRig rig(9);
    // Only the first handshake goes unanswered, so the second attempt succeeds.
    rig.device.Faults().Add(CMD_HANDSHAKE, CFault{FaultKind::kNoReply, 0, 1});
    EXPECT_EQ(rig.proc.TransactC(CMD_HANDSHAKE, 0, 0), 0);
    EXPECT_THAT(rig.Codes(), ElementsAre(CMD_HANDSHAKE, CMD_HANDSHAKE));
}

struct CInvalidCase {
    const char* what;
    FaultKind kind;
};

// Each kind of invalid reply fails its request with -4 after a single attempt. Because the fault
// is used up, the repeat in the same case succeeds.
TEST(MagTransaction, InvalidRepliesFailAtOnceWithoutAnotherAttempt) {
    const CInvalidCase cases[] = {
        {"bad checksum", FaultKind::kBadChecksum},
        {"wrong echo", FaultKind::kWrongEcho},
        {"negative acknowledge", FaultKind::kNak},
        {"noise before the reply", FaultKind::kGarbage},
    };
    CMagSimRig rig(9);
    for (const auto& c : cases) {
        rig.device.Transcript().Clear();
        rig.device.Faults().Add(MAG_C_SET_TEMP, CFault{c.kind, 0, 1});
        EXPECT_EQ(rig.proc.TransactC(MAG_C_SET_TEMP, 600, 2), -4) << c.what;
        EXPECT_EQ(rig.device.Transcript().CountRequests(MAG_C_SET_TEMP), 1) << c.what;
        EXPECT_EQ(rig.proc.TransactC(MAG_C_SET_TEMP, 600, 2), 0) << "next one after " << c.what;
    }
}

TEST(MagTransaction, TheTimerToggleEchoIsNotExamined) {
    CMagSimRig rig(0);
    // The same wrong echo passes for the timer toggle but fails the heat toggle with -4.
    rig.device.Faults().Add(MAG_B_TOGGLE_TIMER, CFault{FaultKind::kWrongEcho, 0, 1});
    rig.device.Faults().Add(MAG_B_TOGGLE_HEAT, CFault{FaultKind::kWrongEcho, 0, 1});
    EXPECT_EQ(rig.proc.TransactB(MAG_B_TOGGLE_TIMER, 0, 0), 0);
    EXPECT_EQ(rig.proc.TransactB(MAG_B_TOGGLE_HEAT, 0, 0), -4);
}

TEST(MagTransaction, ALockThatIsNotFreedInTimeFailsWithTheLockMessage) {
    CMagSimRig rig(9);
    // The test takes the lock itself and cuts the wait to 200 ms. The transaction then returns -1
    // without writing, and the log carries the lock message with 200 in it.
    ASSERT_TRUE(rig.proc.portLock.Wait(0));
    rig.proc.lockWaitMs = 200;
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_SPEED, 0, 0), -1);
    // Freeing the lock here lets the later transaction get past it.
    rig.proc.portLock.Set();
    EXPECT_TRUE(rig.Codes().empty());
    // "获取通信权限超时，超时时间为200毫秒" in GBK
    EXPECT_THAT(rig.LogText(), HasSubstr("\xBB\xF1\xC8\xA1\xCD\xA8\xD0\xC5\xC8\xA8\xCF\xDE\xB3\xAC"
                                         "\xCA\xB1\xA3\xAC\xB3\xAC\xCA\xB1\xCA\xB1\xBC\xE4\xCE\xAA"
                                         "200\xBA\xC1\xC3\xEB"));
    EXPECT_EQ(rig.proc.TransactC(MAG_C_READ_SPEED, 0, 0, nullptr), -4) << "lock free again";
}

}  // namespace
}  // namespace quorvel
