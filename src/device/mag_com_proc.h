#pragma once

#include <cstdint>

#include "device/frame_com_proc.h"
#include "device/mag_replies.h"
#include "device/single_attempt.h"

namespace quorvel {

// The request/reply protocol of the magnetic hot-plate stirrers, both command sets.
class CMagComProc : public CFrameComProc {
public:
    // 0; -1 lock; -2 frame; -3 no reply after the further attempts; -4 invalid reply.
    int TransactC(uint8_t code, int32_t value, int count, CMagReply* reply = nullptr);
    int TransactB(uint8_t code, int32_t value, int count, CMagReply* reply = nullptr);

    // Composites read the state first and send at most one more command:
    // 0 success, -1 the state read failed, -2 the second command failed.
    int ReadStatusC(CMagStatusRecord* status);
    int StartStirB();
    int StopStirB();
    int StartHeatB();
    int StopHeatB();
    int StartTimerB();
    int StopTimerB();
    int StartStirShortB(int32_t speed);
    int StopStirShortB();
    int StartHeatShortB(float temp);
    int StopHeatShortB();
    // -1 mode outside 1..3; -2 state read failed; -3 a step failed or a stop request cut
    // the steps short.
    int SelectHeatModeB(int mode);

    int shortReplies = 0;
    // Set while an instrument that stopped answering is switched off: each command once.
    CSingleAttempt singleAttempt;

    static constexpr int kHeatModeStepPauseMs = 100;
    static constexpr int32_t kShortHeatOffTenths = 320;  // 32.0 degrees switches heating off

private:
    int ReadStateB(CMagStateRecord* state);
    // Sends code (with value) when the flag read by the state read is not `wanted`.
    int SwitchB(int32_t CMagStateRecord::*flag, int32_t wanted, uint8_t code, int32_t value,
                int count);
};

}  // namespace quorvel
