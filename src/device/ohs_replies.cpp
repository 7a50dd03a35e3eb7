/*
 * Sets the overhead stirrers' per-command rules and decodes their checked replies into COhsReply.
 * The rule fixes how long a read's reply is. Each decoder refuses a span shorter than that length
 * before reading fixed offsets, with two-byte values taken through WordAt. Set commands get no
 * further attempts, and commands without a read are decoded as an acknowledge.
 */
#include "device/ohs_replies.h"

#include "device/ohs_commands.h"

namespace quorvel {

CCommandRule OhsRuleC(uint8_t code) {
    CCommandRule rule = BaseRule(code);
    switch (code) {
        case OHS_C_READ_SPEED:
        case OHS_C_READ_AUX:
        case OHS_C_READ_TIME:
        case OHS_C_READ_STATUS:
            rule.replyLen = 11;
            break;
        default:
            break;
    }
    return rule;
}

CCommandRule OhsRuleB(uint8_t code) {
    CCommandRule rule = BaseRule(code);
    switch (code) {
        case OHS_B_READ_STATE:
            // The state reply is 8 bytes, the only length here other than 11; DecodeState checks
            // the same 8.
            rule.replyLen = 8;
            break;
        case OHS_B_READ_VALUES:
            rule.replyLen = 11;
            break;
        case OHS_B_SET_SPEED:
        case OHS_B_SET_TIME:
        case 0xB3:  // no command of ours, but never repeated either
            rule.furtherAttempts = 0;
            break;
        default:
            break;
    }
    return rule;
}

namespace {

// The 11-byte length shared by the C reads and the B values read.
constexpr size_t kLongReply = 11;

bool DecodePair(std::span<const uint8_t> r, CPairRecord* out) {
    if (r.size() < kLongReply) return false;
    out->setValue = WordAt(r, 2);
    out->actualValue = WordAt(r, 4);
    return true;
}

bool DecodeAux(std::span<const uint8_t> r, COhsAuxRecord* out) {
    if (r.size() < kLongReply) return false;
    out->auxState = r[2];
    out->auxValue = WordAt(r, 4);
    return true;
}

bool DecodeStatus(std::span<const uint8_t> r, COhsStatusRecord* out) {
    if (r.size() < kLongReply) return false;
    out->statusA = r[2];
    out->statusB = r[3];
    // Example: offset 6 holding 0x51 gives flags {1, 0, 1, 1}.
    const int bits[4] = {0, 1, 4, 6};
    for (int i = 0; i < 4; ++i)
        out->flags[i] = (r[6] >> bits[i]) & 1;
    return true;
}

bool DecodeState(std::span<const uint8_t> r, COhsStateRecord* out) {
    if (r.size() < 8) return false;
    out->first = r[2];
    out->stirRunning = r[3];
    out->third = r[4];
    // The word starts at offset 5, right after the three single-byte fields.
    out->word = WordAt(r, 5);
    return true;
}

bool DecodeValues(std::span<const uint8_t> r, COhsValuesRecord* out) {
    if (r.size() < kLongReply) return false;
    out->setSpeed = WordAt(r, 2);
    out->actualSpeed = WordAt(r, 4);
    out->setTime = WordAt(r, 6);
    out->remainingTime = WordAt(r, 8);
    return true;
}

}  // namespace

bool DecodeOhsReplyC(uint8_t code, std::span<const uint8_t> reply, COhsReply* out) {
    switch (code) {
        case OHS_C_READ_SPEED:
        case OHS_C_READ_TIME:
            return out != nullptr && DecodePair(reply, &out->pair);
        case OHS_C_READ_AUX:
            return out != nullptr && DecodeAux(reply, &out->aux);
        case OHS_C_READ_STATUS:
            return out != nullptr && DecodeStatus(reply, &out->status);
        default:
            return IsAcknowledge(reply);
    }
}

bool DecodeOhsReplyB(uint8_t code, std::span<const uint8_t> reply, COhsReply* out) {
    switch (code) {
        case OHS_B_READ_STATE:
            // A read given no record fails the decode, which the transaction then reports as -4.
            return out != nullptr && DecodeState(reply, &out->state);
        case OHS_B_READ_VALUES:
            return out != nullptr && DecodeValues(reply, &out->values);
        default:
            return IsAcknowledge(reply);
    }
}

}  // namespace quorvel
