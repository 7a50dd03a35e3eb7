/*
 * Pins the exact text of the communication log lines. Sent and received frames appear as a padded
 * byte count, uppercase hex pairs and a trailing timestamp. The timeout, read-failure,
 * write-failure and lock-timeout messages are checked too, some of them as raw byte sequences
 * compared byte for byte.
 */
#include "device/log_lines.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// A fixed local time, so the timestamp that ends each frame line is predictable.
const CLocalTime kWhen{2024, 3, 7, 9, 5, 1};

TEST(LogLines, FrameLinesAreExact) {
    const uint8_t one[] = {0x5A};
    EXPECT_EQ(SentLine(one, 1, kWhen), "Send     1: 5A    2024/03/07 09:05:01\n");
    const uint8_t reply[] = {0xFD, 0xC6, 0x01, 0xF4, 0x01, 0xF2, 0x00, 0x00, 0x00, 0x00, 0xAE};
    EXPECT_EQ(ReceivedLine(reply, 11, kWhen),
              "\tRecved    11: FD C6 01 F4 01 F2 00 00 00 00 AE    2024/03/07 09:05:01\n");
}

TEST(LogLines, MessageLinesAreExact) {
    EXPECT_EQ(ReadTimeoutLine(9000, 6, 0),
              "Read time out,Time:9000ms,expected to read6 bytes,the len of buffer is:0!\r\n");
    EXPECT_EQ(ReadFailedLine(11, 5000, 0), "Read data(11 bytes)failed,timeout is:5000ms,0!\r\n");
    EXPECT_EQ(WriteFailedLine(1),
              "\xD0\xB4\xCA\xA7\xB0\xDC"
              "1\r\n");
    EXPECT_EQ(WriteFailedLine(3),
              "\xD0\xB4\xCA\xA7\xB0\xDC"
              "3\r\n");
    const std::string lock = LockTimeoutLine(500, 110);
    // Only fragments of the lock line are checked: its first four bytes and the two numbers
    // together with the bytes around them.
    EXPECT_EQ(lock.substr(0, 4), "\xBB\xF1\xC8\xA1");
    EXPECT_NE(lock.find("\xCE\xAA"
                        "500\xBA\xC1"),
              std::string::npos);
    EXPECT_NE(lock.find("\xA3\xBA"
                        "110\xA3\xA1\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace quorvel
