/*
 * Declares the decoded records of overhead-stirrer replies and the rule and decode functions for
 * both command sets. COhsReply holds one record per reply kind. A decode fills only the record for
 * its command's code and leaves the others at their zero defaults. The pair record reuses the
 * magnetic stirrers' CPairRecord.
 */
#pragma once

#include <cstdint>
#include <span>

#include "device/frame_com_proc.h"
#include "device/mag_replies.h"  // CPairRecord

namespace quorvel {

struct COhsAuxRecord {
    int32_t auxState = 0;
    int32_t auxValue = 0;  // tenths
};

struct COhsStatusRecord {
    int32_t statusA = 0;
    int32_t statusB = 0;
    int32_t flags[4] = {};  // bits 0, 1, 4 and 6 of offset 6, passed on unread
};

struct COhsStateRecord {
    int32_t first = 0;
    int32_t stirRunning = 0;  // 1 while the motor runs
    int32_t third = 0;
    int32_t word = 0;
};

struct COhsValuesRecord {
    int32_t setSpeed = 0;
    int32_t actualSpeed = 0;
    int32_t setTime = 0;  // minutes
    int32_t remainingTime = 0;
};

struct COhsReply {
    CPairRecord pair;
    COhsAuxRecord aux;
    COhsStatusRecord status;
    COhsStateRecord state;
    COhsValuesRecord values;
};

CCommandRule OhsRuleC(uint8_t code);
CCommandRule OhsRuleB(uint8_t code);

bool DecodeOhsReplyC(uint8_t code, std::span<const uint8_t> reply, COhsReply* out);
bool DecodeOhsReplyB(uint8_t code, std::span<const uint8_t> reply, COhsReply* out);

}  // namespace quorvel
