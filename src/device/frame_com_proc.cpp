/*
 * Builds and checks fixed-length frames and runs each request and reply. Transact runs under the
 * stop gate, TransactUnderLock takes portLock and builds the frame, ExchangeWithRetries repeats
 * Exchange as the rule allows, and DropLateReplies strips replies to earlier requests. late_
 * records each request sent and each reply missed, so that a missed reply arriving later can be
 * recognised. Noted stores each result for LastExchange and LastFailure.
 */
#include "device/frame_com_proc.h"

#include <algorithm>
#include <cerrno>

#include "device/log_lines.h"
#include "device/mag_commands.h"
#include "platform/clock.h"
#include "platform/stop_context.h"

namespace quorvel {

namespace {

constexpr int kMaxFrameLen = 64;
// More late frames than requests that can be owed one means the line is not answering us.
constexpr int kMaxLateFrames = 6;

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
    // Code 0xA0 gets one further attempt (two tries) and every other code two (three tries).
    return {code, 6, code == 0xA0 ? 1 : 2, true, 0};
}

bool CheckReplyFrame(std::span<const uint8_t> reply, uint8_t rxStart, uint8_t code,
                     bool checkEcho) {
    if (reply.size() < 3 || reply[0] != rxStart) return false;
    // The echo is the request code with its top bit set: code 0x21 expects 0xA1.
    if (checkEcho && reply[1] != (code | 0x80)) return false;
    unsigned sum = 0;
    // Sums bytes 1 to size-2, leaving out the start byte and the checksum; only the low 8 bits are
    // compared.
    for (size_t i = 1; i + 1 < reply.size(); ++i)
        sum += reply[i];
    return (sum & 0xFF) == reply.back();
}

bool IsAcknowledge(std::span<const uint8_t> reply) {
    return reply.size() >= 3 && reply[2] == 0;
}

int32_t WordAt(std::span<const uint8_t> reply, size_t offset) {
    // Bytes 0x01 0x2C give 300. The caller must keep offset+1 inside the reply.
    return (static_cast<int32_t>(reply[offset]) << 8) | reply[offset + 1];
}

int CFrameComProc::BuildFrame(uint8_t code, uint8_t* out, int32_t value, int count) const {
    if (out == nullptr) return -1;
    if (count < 0 || count > 4) return -2;
    // Data starts at byte 2 and must end before the checksum: with frameLen 6, count 3 fits and
    // count 4 gives -3.
    if (frameLen < 3 || frameLen > kMaxFrameLen || 2 + count > frameLen - 1) return -3;
    out[0] = txStart;
    out[1] = code;
    for (int i = 2; i < frameLen - 1; ++i)
        out[i] = 0;
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < count; ++i) {
        // Big-endian: value 0x0123 with count 2 gives the bytes 01 23.
        out[2 + i] = static_cast<uint8_t>(bits >> (8 * (count - 1 - i)));
    }
    unsigned sum = 0;
    for (int i = 1; i < frameLen - 1; ++i)
        sum += out[i];
    // FE A1 01 23 00 gets the checksum 0xA1+0x01+0x23 = 0xC5.
    out[frameLen - 1] = static_cast<uint8_t>(sum);
    return 0;
}

int CFrameComProc::Exchange(const uint8_t* frame, int len, int timeoutMs, int n,
                            std::vector<uint8_t>* reply, int* got) {
    // reply must come in empty. A len whose low 16 bits are zero counts as empty, because
    // WriteBytes masks the length the same way.
    if (frame == nullptr || (len & 0xFFFF) == 0 || reply == nullptr || !reply->empty() ||
        got == nullptr || timeoutMs <= 0) {
        return -1;
    }
    // Bytes left over from an earlier, malformed reply would shift every later reply.
    PurgeInput();
    if (WriteBytes(frame, len) != 0) {
        // Both queues are emptied so that a partial frame cannot lead the next exchange.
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
    const int limit = rule.replyLimitMs > 0 ? rule.replyLimitMs : ReplyTimeLimitMs(rule.code);
    const CAwaitedReply awaited{rule.code, rule.replyLen};
    for (int attempt = 0; attempt <= rule.furtherAttempts; ++attempt) {
        reply->clear();
        int got = 0;
        const int64_t deadline = MonotonicMs() + limit;
        const int rc = Exchange(frame, frameLen, limit, rule.replyLen, reply, &got);
        // Each attempt gets a fresh deadline. A failed write (-2) sent nothing, so it is not
        // recorded as owing a reply.
        if (rc == 0 && DropLateReplies(rule, reply, deadline) == 0) return 0;
        // A reply that did not come in time may still come, during a later request.
        if (rc != -2) late_.Missed(awaited);
    }
    reply->clear();
    return -3;
}

int CFrameComProc::DropLateReplies(const CCommandRule& rule, std::vector<uint8_t>* reply,
                                   int64_t deadlineMs) {
    const auto wanted = static_cast<size_t>(rule.replyLen);
    // At most kMaxLateFrames frames are dropped; the rest is left for the frame check.
    for (int dropped = 0; dropped < kMaxLateFrames; ++dropped) {
        if (reply->size() < 2 || (*reply)[0] != rxStart) return 0;
        const std::optional<CAwaitedReply> late = late_.Match((*reply)[1], rule.code);
        if (!late) return 0;
        const auto lateLen = static_cast<size_t>(late->replyLen);
        // A late frame may be longer than this reply. For example, with 6 bytes read and 8 owed, 2
        // more are read before the check.
        if (reply->size() < lateLen && ReadMore(reply, lateLen - reply->size(), deadlineMs) != 0)
            return -3;
        if (!CheckReplyFrame({reply->data(), lateLen}, rxStart, late->code, true)) {
            reply->resize(wanted);  // not a late reply after all: checked as it came
            return 0;
        }
        LogMessage(LateReplyLine(late->code, rule.code));
        late_.Dropped(late->code);
        reply->erase(reply->begin(), reply->begin() + static_cast<std::ptrdiff_t>(lateLen));
        if (reply->size() < wanted && ReadMore(reply, wanted - reply->size(), deadlineMs) != 0)
            return -3;
    }
    return 0;
}

int CFrameComProc::ReadMore(std::vector<uint8_t>* reply, size_t n, int64_t deadlineMs) {
    const int64_t left = deadlineMs - MonotonicMs();
    std::vector<uint8_t> more;
    int got = 0;
    // A deadline that has passed still gets a 1 ms read.
    if (ReadBytes(&got, &more, static_cast<int>(n), static_cast<int>(std::max<int64_t>(left, 1))) !=
        0) {
        PurgeAll();
        return -3;
    }
    reply->insert(reply->end(), more.begin(), more.end());
    return 0;
}

int CFrameComProc::Transact(const CCommandRule& rule, int32_t value, int count,
                            std::vector<uint8_t>* reply) {
    // A worker's exchange is an action under its stop gate: a stop request waits for it to
    // end, and once the request is made no exchange starts.
    int rc = -1;
    const CCommandRule applied = singleAttempt.Apply(rule);
    // rc stays -1 if the action is not run.
    RunUnlessStopped([&] { rc = TransactUnderLock(applied, value, count, reply); });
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
    // The request is recorded as sent before the frame is built, under the lock that guards late_.
    late_.Sent({rule.code, rule.replyLen});
    uint8_t frame[kMaxFrameLen];
    if (BuildFrame(rule.code, frame, value, count) != 0) return Noted(rule.code, -2);
    if (ExchangeWithRetries(rule, frame, reply) != 0) return Noted(rule.code, -3);
    return Noted(rule.code, CheckReplyFrame(*reply, rxStart, rule.code, rule.checkEcho) ? 0 : -4);
}

int CFrameComProc::WaitForQuietLine(int quietMs, int limitMs) {
    // Returns 0 both when the lock is not obtained and when the line is already quiet.
    if (!portLock.Wait(lockWaitMs)) return 0;
    CLockRelease release(portLock);
    return DrainUntilQuiet(quietMs, limitMs);
}

int CFrameComProc::Noted(uint8_t code, int result) {
    const CExchangeRecord record{code, static_cast<int8_t>(result)};
    lastExchange_.store(record);
    // A success updates only lastExchange_, so lastFailure_ keeps the latest failure.
    if (result != 0) lastFailure_.store(record);
    return result;
}

}  // namespace quorvel
