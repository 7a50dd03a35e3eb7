#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/mag_commands.h"
#include "support/sim_rig.h"

namespace quorvel {
namespace {

using sim::CFault;
using sim::FaultKind;
using test::CMagSimRig;
using ::testing::HasSubstr;

TEST(LateHandshake, LeavesTheIdentificationItsOwnReply) {
    for (const int model : {9, 0, 2}) {
        CMagSimRig rig(model);
        rig.device.Faults().Add(CMD_HANDSHAKE, CFault{FaultKind::kDelay, 1500, -1});
        ASSERT_EQ(rig.proc.Handshake(), 0) << model;
        ASSERT_EQ(rig.proc.IdentifyModel(), 0) << model;
        EXPECT_EQ(rig.proc.modelIndex, model);
        EXPECT_THAT(rig.LogText(), HasSubstr("Late reply to command A0 dropped while waiting for "
                                             "the reply to AA!\r\n"))
            << model;
    }
}

// The simulator answers one request after the other, as a busy instrument does: a reply
// held back past its time limit is followed by the reply to the retry, which then arrives
// while the channel waits for the next command's reply.
struct CSlowCase {
    const char* name;
    int model;
    uint8_t late;  // the command answered late
    int32_t value;
    int count;
    uint8_t next;  // the command sent after it
};

void PrintTo(const CSlowCase& c, std::ostream* out) {
    *out << c.name;
}

class LateReplies : public ::testing::TestWithParam<CSlowCase> {
protected:
    int Transact(CMagSimRig& rig, uint8_t code, int32_t value, int count) {
        CMagReply reply;
        return GetParam().model <= 2 ? rig.proc.TransactB(code, value, count, &reply)
                                     : rig.proc.TransactC(code, value, count, &reply);
    }
};

TEST_P(LateReplies, ACommandAnsweredAfterItsTimeLimitLeavesTheNextItsOwnReply) {
    const CSlowCase& c = GetParam();
    CMagSimRig rig(c.model);
    rig.device.Faults().Add(c.late, CFault{FaultKind::kDelay, 9500, 2});
    EXPECT_EQ(Transact(rig, c.late, c.value, c.count), 0);
    EXPECT_EQ(Transact(rig, c.next, 0, 0), 0);
    char line[80];
    std::snprintf(line, sizeof line, "Late reply to command %02X dropped", c.late);
    EXPECT_THAT(rig.LogText(), HasSubstr(line));
    // A frame that answers nothing sent is still an invalid reply, at once.
    rig.device.Faults().Add(c.next, CFault{FaultKind::kWrongEcho, 0, 1});
    EXPECT_EQ(Transact(rig, c.next, 0, 0), -4);
}

INSTANTIATE_TEST_SUITE_P(
    CommandSets, LateReplies,
    ::testing::Values(CSlowCase{"CRead", 9, MAG_C_READ_SPEED, 0, 0, MAG_C_READ_STATUS},
                      CSlowCase{"CSet", 9, MAG_C_SET_SPEED, 300, 2, MAG_C_READ_SPEED},
                      CSlowCase{"BRead", 0, MAG_B_READ_VALUES, 0, 0, MAG_B_READ_STATE},
                      CSlowCase{"BSet", 0, MAG_B_SET_SPEED, 300, 2, MAG_B_READ_VALUES},
                      CSlowCase{"ShortRead", 2, MAG_B_READ_VALUES, 0, 0, MAG_B_READ_STATE}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvel
