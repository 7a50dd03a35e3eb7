/*
 * Builds per-command transaction rules for the magnetic stirrers' C and B command sets and turns a
 * checked reply into the matching part of a CMagReply. MagRuleC or MagRuleB starts from BaseRule
 * and changes only the reply length or the repeats. The decoders read fixed offsets, with two-byte
 * values taken through WordAt. The B set's shortReplies flag must match between rule and decode,
 * because it sets both the expected length and which fields exist. Commands without a read fall
 * through to the acknowledge check.
 */
#include "device/mag_replies.h"

#include "device/mag_commands.h"

namespace quorvel {

CCommandRule MagRuleC(uint8_t code) {
    CCommandRule rule = BaseRule(code);
    // Only the five reads expect the 11-byte reply; every other C command keeps the base rule
    // unchanged.
    switch (code) {
        case MAG_C_READ_IDENT:
        case MAG_C_READ_SPEED:
        case MAG_C_READ_TEMP:
        case MAG_C_READ_TIME:
        case MAG_C_READ_STATUS:
            rule.replyLen = 11;
            break;
        default:
            break;
    }
    return rule;
}

CCommandRule MagRuleB(uint8_t code, bool shortReplies) {
    CCommandRule rule = BaseRule(code);
    switch (code) {
        case MAG_B_READ_STATE:
            // Short-reply instruments pad the state reply to 11 bytes, otherwise it is 7;
            // DecodeState checks the same number, so both must get the same flag.
            rule.replyLen = shortReplies ? 11 : 7;
            break;
        case MAG_B_READ_VALUES:
            rule.replyLen = shortReplies ? 11 : 15;
            break;
        case MAG_B_TOGGLE_TIMER:
            rule.furtherAttempts = 0;  // a toggle sent twice undoes itself
            rule.checkEcho = false;
            break;
        case MAG_B_STEP_HEAT_MODE:
        case MAG_B_TOGGLE_HEAT:
        case MAG_B_TOGGLE_STIR:
            rule.furtherAttempts = 0;
            break;
        default:
            break;
    }
    return rule;
}

namespace {

bool DecodeIdent(std::span<const uint8_t> r, CIdentRecord* out) {
    if (r.size() <= 10) return false;
    for (int i = 0; i < 6; ++i)
        out->b[i] = r[2 + static_cast<size_t>(i)];
    return true;
}

bool DecodePair(std::span<const uint8_t> r, CPairRecord* out) {
    if (r.size() <= 10) return false;
    out->setValue = WordAt(r, 2);
    out->actualValue = WordAt(r, 4);
    return true;
}

bool DecodeStatus(std::span<const uint8_t> r, float tenthsScale, CMagStatusRecord* out) {
    if (r.size() <= 10) return false;
    out->statusA = r[2];
    out->statusB = r[3];
    // The tenths word is divided by the caller's scale, e.g. a word of 453 with tenthsScale 10
    // gives 45.3.
    out->tenths = static_cast<float>(WordAt(r, 4)) / tenthsScale;
    out->stirOn = r[6] & 1;
    out->heatOn = (r[6] >> 1) & 1;
    // Bits 0 and 1 of offset 6 are the stir and heat flags; bits 2..6 land in otherFlags[0..4] in
    // order.
    for (int bit = 2; bit <= 6; ++bit)
        out->otherFlags[bit - 2] = (r[6] >> bit) & 1;
    return true;
}

bool DecodeState(std::span<const uint8_t> r, bool shortReplies, CMagStateRecord* out) {
    if (r.size() < (shortReplies ? 11u : 7u)) return false;
    out->heatMode = r[2];
    out->stirOff = r[3];
    out->heatOff = r[4];
    out->timerOff = r[5];
    return true;
}

bool DecodeValues(std::span<const uint8_t> r, bool shortReplies, CMagValuesRecord* out) {
    if (r.size() < (shortReplies ? 11u : 15u)) return false;
    out->setSpeed = WordAt(r, 2);
    out->actualSpeed = WordAt(r, 4);
    out->setTemp = WordAt(r, 6);
    out->actualTemp = WordAt(r, 8);
    // A short reply carries no time words, so both time fields are set to 0 rather than read.
    out->setTime = shortReplies ? 0 : WordAt(r, 10);
    out->remainingTime = shortReplies ? 0 : WordAt(r, 12);
    return true;
}

}  // namespace

bool DecodeMagReplyC(uint8_t code, std::span<const uint8_t> reply, float tenthsScale,
                     CMagReply* out) {
    switch (code) {
        case MAG_C_READ_IDENT:
            // A read with no record to fill fails the decode instead of being treated as an
            // acknowledge.
            return out != nullptr && DecodeIdent(reply, &out->ident);
        case MAG_C_READ_SPEED:
        case MAG_C_READ_TEMP:
        case MAG_C_READ_TIME:
            return out != nullptr && DecodePair(reply, &out->pair);
        case MAG_C_READ_STATUS:
            return out != nullptr && DecodeStatus(reply, tenthsScale, &out->status);
        default:
            return IsAcknowledge(reply);
    }
}

bool DecodeMagReplyB(uint8_t code, std::span<const uint8_t> reply, bool shortReplies,
                     CMagReply* out) {
    switch (code) {
        case MAG_B_READ_STATE:
            return out != nullptr && DecodeState(reply, shortReplies, &out->state);
        case MAG_B_READ_VALUES:
            return out != nullptr && DecodeValues(reply, shortReplies, &out->values);
        default:
            return IsAcknowledge(reply);
    }
}

}  // namespace quorvel
