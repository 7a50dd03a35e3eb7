/*
 * Tests the byte-level layer of the stirrer protocol without any port or simulator. It covers
 * building a six-byte request frame, checking a reply frame, decoding replies of the two command
 * sets into a CMagReply, and the per-command rules for retries, reply lengths and reply time
 * limits. A request is FE, the code, three data bytes and a checksum; a reply starts with FD and
 * echoes the code.
 */
#include <gtest/gtest.h>

#include <vector>

#include "device/frame_com_proc.h"
#include "device/mag_commands.h"
#include "device/mag_replies.h"

namespace quorvel {
namespace {

using Bytes = std::vector<uint8_t>;

struct CFrameCase {
    uint8_t code;
    int32_t value;
    int count;
    int result;
    Bytes frame;
};

// The checksum is the low byte of the sum of the code and the three data bytes. For code B1 and
// 300 = 0x012C it is B1 + 01 + 2C = 0xDE; for 0x012345 over three bytes it is 55 + 01 + 23 + 45. A
// shorter value is written most significant byte first and padded with zeros.
TEST(BuildFrame, LaysOutDataMostSignificantFirstWithTheChecksumLast) {
    const CFrameCase cases[] = {
        {0xA0, 0, 0, 0, {0xFE, 0xA0, 0x00, 0x00, 0x00, 0xA0}},
        {MAG_C_SET_SPEED, 500, 2, 0, {0xFE, 0xC0, 0x01, 0xF4, 0x00, 0xB5}},
        {0xB1, 300, 2, 0, {0xFE, 0xB1, 0x01, 0x2C, 0x00, 0xDE}},
        {0xC3, 1, 1, 0, {0xFE, 0xC3, 0x01, 0x00, 0x00, 0xC4}},
        {0x55, 0x012345, 3, 0, {0xFE, 0x55, 0x01, 0x23, 0x45, static_cast<uint8_t>(0x55 + 0x69)}},
        {0xC0, 500, 4, -3, {}},
        {0xC0, 500, 5, -2, {}},
        {0xC0, 500, -1, -2, {}},
    };
    CFrameComProc proc;
    for (const auto& c : cases) {
        uint8_t out[6] = {};
        // Four data bytes do not fit and give -3. A count above four or below zero gives -2, and a
        // null output buffer gives -1.
        EXPECT_EQ(proc.BuildFrame(c.code, out, c.value, c.count), c.result) << int(c.count);
        if (c.result == 0) {
            EXPECT_EQ(Bytes(out, out + 6), c.frame) << std::hex << int(c.code);
        }
    }
    EXPECT_EQ(proc.BuildFrame(0xA0, nullptr, 0, 0), -1);
}

struct CReplyCase {
    const char* what;
    Bytes reply;
    bool checkEcho;
    bool ok;
};

TEST(ReplyFrame, ChecksStartByteEchoAndChecksum) {
    const CReplyCase cases[] = {
        {"good acknowledge", {0xFD, 0xC0, 0x00, 0x00, 0x00, 0xC0}, true, true},
        {"checksum off by one", {0xFD, 0xC0, 0x00, 0x00, 0x00, 0xC1}, true, false},
        {"wrong start byte", {0xFE, 0xC0, 0x00, 0x00, 0x00, 0xC0}, true, false},
        {"wrong echo", {0xFD, 0xC1, 0x00, 0x00, 0x00, 0xC1}, true, false},
        {"wrong echo not examined", {0xFD, 0x33, 0x00, 0x00, 0x00, 0x33}, false, true},
        {"too short to carry a checksum", {0xFD, 0xC0}, true, false},
        {"empty", {}, true, false},
    };
    for (const auto& c : cases) {
        // A reply passes only with start byte FD, the expected echo when echo checking is asked
        // for, and a last byte equal to the low byte of the sum from the echo up to the byte
        // before it. The wrong-echo case carries a matching checksum, so only the echo fails it.
        EXPECT_EQ(CheckReplyFrame(c.reply, 0xFD, 0xC0, c.checkEcho), c.ok) << c.what;
    }
}

TEST(MagDecoders, DecodeTheDocumentedLayouts) {
    CMagReply r;
    // The set speed 0x01F4 = 500 and the actual speed 0x01F2 = 498 are followed by four zero
    // bytes. The checksum is C6 + 01 + F4 + 01 + F2 = 0x2AE, whose low byte is AE.
    const Bytes speed{0xFD, 0xC6, 0x01, 0xF4, 0x01, 0xF2, 0, 0, 0, 0, 0xAE};
    ASSERT_TRUE(CheckReplyFrame(speed, 0xFD, MAG_C_READ_SPEED, true));
    ASSERT_TRUE(DecodeMagReplyC(MAG_C_READ_SPEED, speed, 10.0f, &r));
    EXPECT_EQ(r.pair.setValue, 500);
    EXPECT_EQ(r.pair.actualValue, 498);

    // Bytes 2 and 3 are the two status values. 0x02EE = 750 divided by the 10.0 passed in gives
    // 75.0, and 0b1000110 has bits 1, 2 and 6 set.
    const Bytes status{0xFD, 0xD2, 0x07, 0x08, 0x02, 0xEE, 0b1000110, 0, 0, 0, 0};
    ASSERT_TRUE(DecodeMagReplyC(MAG_C_READ_STATUS, status, 10.0f, &r));
    EXPECT_EQ(r.status.statusA, 7);
    EXPECT_EQ(r.status.statusB, 8);
    EXPECT_FLOAT_EQ(r.status.tenths, 75.0f);
    EXPECT_EQ(r.status.stirOn, 0);
    EXPECT_EQ(r.status.heatOn, 1);
    EXPECT_EQ(r.status.otherFlags[0], 1);
    EXPECT_EQ(r.status.otherFlags[4], 1);

    // The identification bytes start right after the echo, so b[3] is frame byte 5 and b[5] is
    // frame byte 7.
    const Bytes ident{0xFD, 0xAA, 1, 1, 1, 5, 2, 9, 0, 0, 0};
    ASSERT_TRUE(DecodeMagReplyC(MAG_C_READ_IDENT, ident, 10.0f, &r));
    EXPECT_EQ(r.ident.b[3], 5);
    EXPECT_EQ(r.ident.b[5], 9);

    const Bytes state{0xFD, 0xA1, 2, 0, 1, 1, 0};
    ASSERT_TRUE(DecodeMagReplyB(MAG_B_READ_STATE, state, false, &r));
    EXPECT_EQ(r.state.heatMode, 2);
    EXPECT_EQ(r.state.stirOff, 0);
    EXPECT_EQ(r.state.heatOff, 1);
    EXPECT_FALSE(DecodeMagReplyB(MAG_B_READ_STATE, state, true, &r)) << "short replies need 11";

    const Bytes values{0xFD, 0xA2, 0x01, 0xF4, 0x01, 0xF0, 0x02, 0x58,
                       0x01, 0x2C, 0x00, 0x5A, 0x00, 0x2D, 0};
    // Six big-endian pairs follow the echo: 500, 496, 600, 300, 90 and 45. The 11-byte short form
    // ends after the fourth pair, so both times come out as zero.
    ASSERT_TRUE(DecodeMagReplyB(MAG_B_READ_VALUES, values, false, &r));
    EXPECT_EQ(r.values.setSpeed, 500);
    EXPECT_EQ(r.values.actualSpeed, 496);
    EXPECT_EQ(r.values.setTemp, 600);
    EXPECT_EQ(r.values.actualTemp, 300);
    EXPECT_EQ(r.values.setTime, 90);
    EXPECT_EQ(r.values.remainingTime, 45);
    const Bytes shortValues(values.begin(), values.begin() + 11);
    ASSERT_TRUE(DecodeMagReplyB(MAG_B_READ_VALUES, shortValues, true, &r));
    EXPECT_EQ(r.values.actualTemp, 300);
    EXPECT_EQ(r.values.setTime, 0);
    EXPECT_EQ(r.values.remainingTime, 0);
}

TEST(MagDecoders, RefuseMissingRecordsShortRepliesAndNegativeAcknowledges) {
    const Bytes pair{0xFD, 0xC6, 0x01, 0xF4, 0x01, 0xF2, 0, 0, 0, 0, 0xAE};
    // A reading command needs a record to fill, and 10 bytes are one too few for its reply.
    EXPECT_FALSE(DecodeMagReplyC(MAG_C_READ_SPEED, pair, 10.0f, nullptr));
    CMagReply r;
    EXPECT_FALSE(
        DecodeMagReplyC(MAG_C_READ_SPEED, Bytes(pair.begin(), pair.begin() + 10), 10.0f, &r));
    // A set command decodes without a record when its data bytes are zero. A nonzero data byte is
    // refused even though its checksum matches.
    EXPECT_TRUE(DecodeMagReplyC(MAG_C_SET_SPEED, Bytes{0xFD, 0xC0, 0, 0, 0, 0xC0}, 10.0f, nullptr));
    EXPECT_FALSE(
        DecodeMagReplyC(MAG_C_SET_SPEED, Bytes{0xFD, 0xC0, 1, 0, 0, 0xC1}, 10.0f, nullptr));
}

TEST(MagRules, FurtherAttemptsAndReplyLengthsFollowTheCommand) {
    EXPECT_EQ(MagRuleC(CMD_HANDSHAKE).furtherAttempts, 1);
    EXPECT_EQ(MagRuleC(MAG_C_SET_SPEED).furtherAttempts, 2);
    EXPECT_EQ(MagRuleC(MAG_C_READ_IDENT).replyLen, 11);
    EXPECT_EQ(MagRuleC(MAG_C_SET_HEAT_MODE).replyLen, 6);
    for (const uint8_t toggle :
         {MAG_B_TOGGLE_TIMER, MAG_B_STEP_HEAT_MODE, MAG_B_TOGGLE_HEAT, MAG_B_TOGGLE_STIR}) {
        EXPECT_EQ(MagRuleB(toggle, false).furtherAttempts, 0) << std::hex << int(toggle);
    }
    EXPECT_FALSE(MagRuleB(MAG_B_TOGGLE_TIMER, false).checkEcho);
    EXPECT_TRUE(MagRuleB(MAG_B_TOGGLE_HEAT, false).checkEcho);
    EXPECT_EQ(MagRuleB(MAG_B_READ_STATE, false).replyLen, 7);
    EXPECT_EQ(MagRuleB(MAG_B_READ_STATE, true).replyLen, 11);
    EXPECT_EQ(MagRuleB(MAG_B_READ_VALUES, false).replyLen, 15);
    EXPECT_EQ(MagRuleB(MAG_B_READ_VALUES, true).replyLen, 11);
    EXPECT_EQ(ReplyTimeLimitMs(0xA0), 1200);
    EXPECT_EQ(ReplyTimeLimitMs(0xA3), 2000);
    EXPECT_EQ(ReplyTimeLimitMs(0xA4), 2000);
    EXPECT_EQ(ReplyTimeLimitMs(0xC6), 9000);
}

}  // namespace
}  // namespace quorvel
