#pragma once

#include <cstdint>
#include <span>

#include "device/frame_com_proc.h"

namespace quorvel {

struct CIdentRecord {
    int32_t b[6] = {};  // reply offsets 2..7
};

struct CPairRecord {
    int32_t setValue = 0;
    int32_t actualValue = 0;
};

struct CMagStatusRecord {
    int32_t statusA = 0;
    int32_t statusB = 0;
    float tenths = 0.0f;
    int32_t stirOn = 0;
    int32_t heatOn = 0;
    int32_t otherFlags[5] = {};  // bits 2..6, passed on unread
};

struct CMagStateRecord {
    int32_t heatMode = 0;
    int32_t stirOff = 0;  // 1 off, 0 on
    int32_t heatOff = 0;
    int32_t timerOff = 0;
};

struct CMagValuesRecord {
    int32_t setSpeed = 0;
    int32_t actualSpeed = 0;
    int32_t setTemp = 0;  // tenths
    int32_t actualTemp = 0;
    int32_t setTime = 0;  // minutes; 0 with short replies
    int32_t remainingTime = 0;
};

// The decoded-reply record of a magnetic transaction; the command fills its own part.
struct CMagReply {
    CIdentRecord ident;
    CPairRecord pair;
    CMagStatusRecord status;
    CMagStateRecord state;
    CMagValuesRecord values;
};

CCommandRule MagRuleC(uint8_t code);
CCommandRule MagRuleB(uint8_t code, bool shortReplies);

// Decodes a reply that passed the frame check. False when it is too short for its record,
// the caller gave no record, or an acknowledge is not 0x00.
bool DecodeMagReplyC(uint8_t code, std::span<const uint8_t> reply, float tenthsScale,
                     CMagReply* out);
bool DecodeMagReplyB(uint8_t code, std::span<const uint8_t> reply, bool shortReplies,
                     CMagReply* out);

}  // namespace quorvel
