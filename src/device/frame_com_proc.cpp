#include "device/frame_com_proc.h"

#include <cerrno>

#include "device/log_lines.h"
#include "device/mag_commands.h"
#include "platform/stop_context.h"

namespace quorvel {

namespace {

constexpr int kMaxFrameLen = 64;

// Releases the channel's lock on every path out of a transaction.
class CLockRelease {
public:
    explicit CLockRelease(CAutoResetEvent& lock) : lock_(lock) {}
    ~CLockRelease() { lock_.Set(); }
    CLockRelease(const CLockRelease&) = delete;
    CLockRelease& operator=(const CLockRelease&) = delete;

private:
    CAutoResetEvent& lock_;
};

}  // namespace

int ReplyTimeLimitMs(uint8_t code) {
    if (code == CMD_HANDSHAKE) return 1200;
    if (code == 0xA3 || code == 0xA4) return 2000;
    return 9000;
}

CCommandRule BaseRule(uint8_t code) {
    return {code, 6, code == 0xA0 ? 1 : 2, true};
}

bool CheckReplyFrame(std::span<const uint8_t> reply, uint8_t rxStart, uint8_t code,
                     bool checkEcho) {
    if (reply.size() < 3 || reply[0] != rxStart) return false;
    if (checkEcho && reply[1] != (code | 0x80)) return false;
    unsigned sum = 0;
    for (size_t i = 1; i + 1 < reply.size(); ++i)
        sum += reply[i];
    return (sum & 0xFF) == reply.back();
}

bool IsAcknowledge(std::span<const uint8_t> reply) {
    return reply.size() >= 3 && reply[2] == 0;
}

int32_t WordAt(std::span<const uint8_t> reply, size_t offset) {
    return (static_cast<int32_t>(reply[offset]) << 8) | reply[offset + 1];
}

int CFrameComProc::BuildFrame(uint8_t code, uint8_t* out, int32_t value, int count) const {
    if (out == nullptr) return -1;
    if (count < 0 || count > 4) return -2;
    if (frameLen < 3 || frameLen > kMaxFrameLen || 2 + count > frameLen - 1) return -3;
    out[0] = txStart;
    out[1] = code;
    for (int i = 2; i < frameLen - 1; ++i)
        out[i] = 0;
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < count; ++i) {
        out[2 + i] = static_cast<uint8_t>(bits >> (8 * (count - 1 - i)));
    }
    unsigned sum = 0;
    for (int i = 1; i < frameLen - 1; ++i)
        sum += out[i];
    out[frameLen - 1] = static_cast<uint8_t>(sum);
    return 0;
}

int CFrameComProc::Exchange(const uint8_t* frame, int len, int timeoutMs, int n,
                            std::vector<uint8_t>* reply, int* got) {
    if (frame == nullptr || (len & 0xFFFF) == 0 || reply == nullptr || !reply->empty() ||
        got == nullptr || timeoutMs <= 0) {
        return -1;
    }
    // Bytes left over from an earlier, malformed reply would shift every later reply.
    PurgeInput();
    if (WriteBytes(frame, len) != 0) {
        PurgeAll();
        return -2;
    }
    if (ReadBytes(got, reply, n, timeoutMs) != 0) {
        PurgeAll();
        return -3;
    }
    return 0;
}

int CFrameComProc::ExchangeWithRetries(const CCommandRule& rule, const uint8_t* frame,
                                       std::vector<uint8_t>* reply) {
    const int limit = ReplyTimeLimitMs(rule.code);
    for (int attempt = 0; attempt <= rule.furtherAttempts; ++attempt) {
        reply->clear();
        int got = 0;
        if (Exchange(frame, frameLen, limit, rule.replyLen, reply, &got) == 0) return 0;
    }
    reply->clear();
    return -3;
}

int CFrameComProc::Transact(const CCommandRule& rule, int32_t value, int count,
                            std::vector<uint8_t>* reply) {
    // A worker's exchange is an action under its stop gate: a stop request waits for it to
    // end, and once the request is made no exchange starts.
    int rc = -1;
    RunUnlessStopped([&] { rc = TransactUnderLock(rule, value, count, reply); });
    return rc;
}

int CFrameComProc::TransactUnderLock(const CCommandRule& rule, int32_t value, int count,
                                     std::vector<uint8_t>* reply) {
    if (!portLock.Wait(lockWaitMs)) {
        // A worker whose stop was requested gave up waiting; that is no time-out.
        if (StopRequested()) return -1;
        LogMessage(LockTimeoutLine(lockWaitMs, ETIMEDOUT));
        return Noted(rule.code, -1);
    }
    CLockRelease release(portLock);
    uint8_t frame[kMaxFrameLen];
    if (BuildFrame(rule.code, frame, value, count) != 0) return Noted(rule.code, -2);
    if (ExchangeWithRetries(rule, frame, reply) != 0) return Noted(rule.code, -3);
    return Noted(rule.code, CheckReplyFrame(*reply, rxStart, rule.code, rule.checkEcho) ? 0 : -4);
}

int CFrameComProc::Noted(uint8_t code, int result) {
    const CExchangeRecord record{code, static_cast<int8_t>(result)};
    lastExchange_.store(record);
    if (result != 0) lastFailure_.store(record);
    return result;
}

}  // namespace quorvel
