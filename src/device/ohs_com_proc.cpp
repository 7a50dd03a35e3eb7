/*
 * Runs overhead-stirrer transactions. Each command's rule from OhsRuleC or OhsRuleB passes through
 * singleAttempt and goes out through Transact. A reply that does not decode turns a 0 into -4. The
 * B-set stir helpers read the motor state first and send only what that state requires.
 */
#include "device/ohs_com_proc.h"

#include "device/ohs_commands.h"
#include "platform/stop_context.h"

namespace quorvel {

int COhSComProc::TransactOhsC(uint8_t code, int32_t value, int count, COhsReply* reply) {
    std::vector<uint8_t> bytes;
    // Transact's own non-zero code is passed on unchanged, before any decoding is tried.
    const int rc = Transact(singleAttempt.Apply(OhsRuleC(code)), value, count, &bytes);
    if (rc != 0) return rc;
    return DecodeOhsReplyC(code, bytes, reply) ? 0 : -4;
}

int COhSComProc::TransactOhsB(uint8_t code, int32_t value, int count, COhsReply* reply) {
    std::vector<uint8_t> bytes;
    const int rc = Transact(singleAttempt.Apply(OhsRuleB(code)), value, count, &bytes);
    if (rc != 0) return rc;
    return DecodeOhsReplyB(code, bytes, reply) ? 0 : -4;
}

int COhSComProc::SelectLevel3(int level) {
    if (level < 1 || level > 3) return -1;
    // Any failure of the command, whatever its code, is reported as -2.
    return TransactOhsC(OHS_C_SELECT_LEVEL, level, 1) == 0 ? 0 : -2;
}

int COhSComProc::SelectLevel2(int level) {
    if (level != 1 && level != 2) return -1;
    return TransactOhsC(OHS_C_SELECT_LEVEL, level, 1) == 0 ? 0 : -2;
}

int COhSComProc::StartStirOhSB(int32_t speed) {
    COhsReply reply;
    if (TransactOhsB(OHS_B_READ_STATE, 0, 0, &reply) != 0) return -1;
    // Example: a motor running at 300 rpm and asked for 500 is first set to 0, then after the 2000
    // ms pause set to 500.
    if (reply.state.stirRunning == 1) {
        // The motor takes a new speed only from standstill.
        if (TransactOhsB(OHS_B_SET_SPEED, 0, 2) != 0) return -2;
        if (!SleepUnlessStopped(kRestartPauseMs)) return -3;
    }
    return TransactOhsB(OHS_B_SET_SPEED, speed, 2) == 0 ? 0 : -3;
}

int COhSComProc::StopStirOhSB() {
    COhsReply reply;
    if (TransactOhsB(OHS_B_READ_STATE, 0, 0, &reply) != 0) return -1;
    // An already stopped motor gets no command and counts as done.
    if (reply.state.stirRunning == 0) return 0;
    return TransactOhsB(OHS_B_SET_SPEED, 0, 2) == 0 ? 0 : -2;
}

int COhSComProc::ReadTimerOhSB(int32_t* set, int32_t* remaining) {
    COhsReply reply;
    if (TransactOhsB(OHS_B_READ_VALUES, 0, 0, &reply) != 0) return -1;
    if (set != nullptr) *set = reply.values.setTime;
    if (remaining != nullptr) *remaining = reply.values.remainingTime;
    return 0;
}

}  // namespace quorvel
