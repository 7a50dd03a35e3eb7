#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "device/com_base.h"
#include "device/command_rule.h"
#include "device/late_replies.h"
#include "device/single_attempt.h"

namespace quorvel {

// The code and result of a transaction; aligned so that an atomic of it needs no lock.
struct alignas(4) CExchangeRecord {
    uint8_t code = 0;
    int8_t result = 0;
};
static_assert(std::atomic<CExchangeRecord>::is_always_lock_free);

// Reply time limit of a command code; the same in both instrument families.
int ReplyTimeLimitMs(uint8_t code);

// The rule of a code that no table singles out: a 6-byte acknowledge, two further
// attempts; the handshake gets one.
CCommandRule BaseRule(uint8_t code);

// Start byte, echo and checksum of a reply frame.
bool CheckReplyFrame(std::span<const uint8_t> reply, uint8_t rxStart, uint8_t code, bool checkEcho);
bool IsAcknowledge(std::span<const uint8_t> reply);
int32_t WordAt(std::span<const uint8_t> reply, size_t offset);  // big-endian 16-bit

// The request/reply layer that both stirrer protocols share: six-byte frames with a start
// byte and a checksum, one exchange at a time under the channel's lock.
class CFrameComProc : public CComBase {
public:
    // 0; -1 null buffer; -2 count outside 0..4; -3 the data does not fit before the checksum.
    int BuildFrame(uint8_t code, uint8_t* out, int32_t value, int count) const;
    // 0; -1 bad arguments; -2 the write failed; -3 the read failed.
    int Exchange(const uint8_t* frame, int len, int timeoutMs, int n, std::vector<uint8_t>* reply,
                 int* got);
    // Lock, frame, exchange with the rule's further attempts, reply frame check.
    // 0; -1 lock not obtained; -2 frame not buildable; -3 no reply; -4 invalid reply.
    int Transact(const CCommandRule& rule, int32_t value, int count, std::vector<uint8_t>* reply);

    // Discovery. Probing traffic goes to the plain-named HandShake.log; after a connection
    // the channel logs into logName + time stamp.
    // 0 connected; -1 empty log name; -2 no port answered; -3 a log (the handshake log or
    // the stamped one) did not open, so logDir cannot be written.
    int Connect(const std::string& logName, const std::string& name);
    // 0 a port answered and stays open; -2 handshake log not opened; -3 none answered.
    int ScanPorts();
    // 0 answered; -1 empty name; -2 handshake log not opened; -3 not opened; -4 no answer.
    int ProbePort(const std::string& name, bool keepOpen);
    // The handshake command; the same in both instrument families.
    int Handshake();
    // Lets a slow instrument finish sending what it still owes: reads and logs the line,
    // under the lock, until nothing has come for quietMs (at most limitMs). The number of
    // bytes that came.
    int WaitForQuietLine(int quietMs, int limitMs);

    // The last transaction that ran, and the last one that failed (a lock time-out counts;
    // one cut short by a stop request does not). Once every worker is stopped or ended,
    // they tell how the workers' commands went.
    CExchangeRecord LastExchange() const { return lastExchange_.load(); }
    CExchangeRecord LastFailure() const { return lastFailure_.load(); }
    // Set while an instrument that stopped answering is switched off: each command once.
    CSingleAttempt singleAttempt;

    // Names a failure as the last one again: a run that ends after retrying reports the
    // command that failed first, not its last retry.
    void NoteFailure(CExchangeRecord record) { lastFailure_.store(record); }

    struct CSkippedPort {
        std::string name;
        int error;  // errno: EBUSY held by another program, EACCES no permission, ...
    };

    float tenthsScale = 10.0f;
    int frameLen = 6;
    // Where a scan gets its ports from; tests replace it.
    std::function<std::vector<std::string>()> listPorts;
    // Ports the last scan or probe could not open, and why.
    std::vector<CSkippedPort> skippedPorts;

private:
    int TransactUnderLock(const CCommandRule& rule, int32_t value, int count,
                          std::vector<uint8_t>* reply);
    int Noted(uint8_t code, int result);  // records the transaction and returns result
    int ExchangeWithRetries(const CCommandRule& rule, const uint8_t* frame,
                            std::vector<uint8_t>* reply);
    // Drops whole frames at the head of the reply that answer an earlier request and reads
    // on for this one's reply until deadlineMs. 0, or -3 when the rest did not come.
    int DropLateReplies(const CCommandRule& rule, std::vector<uint8_t>* reply, int64_t deadlineMs);
    // Appends n more received bytes. 0, or -3 when they did not come by deadlineMs.
    int ReadMore(std::vector<uint8_t>* reply, size_t n, int64_t deadlineMs);

    CLateReplies late_;  // used under portLock only
    std::atomic<CExchangeRecord> lastExchange_{};
    std::atomic<CExchangeRecord> lastFailure_{};
};

}  // namespace quorvel
