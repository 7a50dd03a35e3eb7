/*
 * Builds the text lines of the channel log. Sent and received frames become hex dumps stamped with
 * the local time and ending in "\n". Read time-outs, read failures and late replies get English
 * messages ending in "\r\n". Lock time-outs and write failures use fixed byte strings: the lock
 * one has numbers filled in, and the write-failure lines are returned as they are.
 */
#include "device/log_lines.h"

#include <cstdio>

namespace quorvel {

namespace {

// Each byte becomes two upper-case hex digits, separated by spaces: {0x0F, 0xA0} gives "0F A0".
// The received prefix starts with a tab, which indents received lines under sent ones.
std::string FrameLine(bool sent, const uint8_t* data, int len, const CLocalTime& now) {
    char prefix[32];
    if (sent) {
        std::snprintf(prefix, sizeof prefix, "Send %5d: ", len);
    } else {
        std::snprintf(prefix, sizeof prefix, "\tRecved %5d: ", len);
    }
    std::string line = prefix;
    // Three characters per byte plus slack for the separator and timestamp, so appending seldom
    // reallocates.
    line.reserve(line.size() + 3 * static_cast<size_t>(len) + 32);
    static const char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < len; ++i) {
        if (i > 0) line += ' ';
        line += kHex[data[i] >> 4];
        line += kHex[data[i] & 0x0F];
    }
    return line + "    " + FormatDateTime(now) + "\n";
}

// "获取通信权限超时，超时时间为%d毫秒，系统错误码：%d！\r\n" in GBK.
constexpr char kLockTimeoutGbk[] =
    "\xBB\xF1\xC8\xA1\xCD\xA8\xD0\xC5\xC8\xA8\xCF\xDE\xB3\xAC\xCA\xB1\xA3\xAC\xB3\xAC\xCA\xB1"
    "\xCA\xB1\xBC\xE4\xCE\xAA%d\xBA\xC1\xC3\xEB\xA3\xAC\xCF\xB5\xCD\xB3\xB4\xED\xCE\xF3\xC2\xEB"
    "\xA3\xBA%d\xA3\xA1\r\n";
// "写失败1\r\n", "写失败2\r\n", "写失败3\r\n" in GBK.
constexpr std::string_view kWriteFailedGbk[] = {
    "\xD0\xB4\xCA\xA7\xB0\xDC"
    "1\r\n",
    "\xD0\xB4\xCA\xA7\xB0\xDC"
    "2\r\n",
    "\xD0\xB4\xCA\xA7\xB0\xDC"
    "3\r\n",
};

}  // namespace

std::string SentLine(const uint8_t* data, int len, const CLocalTime& now) {
    return FrameLine(true, data, len, now);
}

std::string ReceivedLine(const uint8_t* data, int len, const CLocalTime& now) {
    return FrameLine(false, data, len, now);
}

std::string ReadTimeoutLine(int timeoutMs, int expected, int waiting) {
    // snprintf cuts the message at the buffer size rather than overrunning it.
    char text[128];
    std::snprintf(text, sizeof text,
                  "Read time out,Time:%dms,expected to read%d bytes,the len of buffer is:%d!\r\n",
                  timeoutMs, expected, waiting);
    return text;
}

std::string ReadFailedLine(int expected, int timeoutMs, int waitResult) {
    char text[96];
    std::snprintf(text, sizeof text, "Read data(%d bytes)failed,timeout is:%dms,%d!\r\n", expected,
                  timeoutMs, waitResult);
    return text;
}

std::string LateReplyLine(uint8_t lateCode, uint8_t waitingCode) {
    char text[112];
    std::snprintf(text, sizeof text,
                  "Late reply to command %02X dropped while waiting for the reply to %02X!\r\n",
                  lateCode, waitingCode);
    return text;
}

std::string LockTimeoutLine(int waitMs, int errorCode) {
    char text[160];
    // The format's two %d take waitMs and then errorCode, in that order.
    std::snprintf(text, sizeof text, kLockTimeoutGbk, waitMs, errorCode);
    return text;
}

std::string_view WriteFailedLine(int which) {
    // Any value outside 1..3 selects the third line instead of indexing past the array.
    return kWriteFailedGbk[which >= 1 && which <= 3 ? which - 1 : 2];
}

}  // namespace quorvel
