#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/local_time.h"

namespace quorvel {

// "Send    6: FE C0 01 F4 00 B5    2024/03/07 09:05:01\n"
std::string SentLine(const uint8_t* data, int len, const CLocalTime& now);
// "\tRecved    6: FD C0 00 00 00 C0    2024/03/07 09:05:01\n"
std::string ReceivedLine(const uint8_t* data, int len, const CLocalTime& now);

std::string ReadTimeoutLine(int timeoutMs, int expected, int waiting);
std::string ReadFailedLine(int expected, int timeoutMs, int waitResult);
// A whole, valid reply to an earlier request that arrived while `waiting` waited.
std::string LateReplyLine(uint8_t lateCode, uint8_t waitingCode);
// The lock time-out and write-failure lines are Chinese, kept as their GBK bytes.
std::string LockTimeoutLine(int waitMs, int errorCode);
std::string_view WriteFailedLine(int which);  // 1, 2 or 3

}  // namespace quorvel
