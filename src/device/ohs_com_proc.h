#pragma once

#include <cstdint>

#include "device/frame_com_proc.h"
#include "device/ohs_replies.h"
#include "device/single_attempt.h"

namespace quorvel {

// The protocol of the overhead stirrers: the magnetic frames and transaction rule with
// their own command table.
class COhSComProc : public CFrameComProc {
public:
    int TransactOhsC(uint8_t code, int32_t value, int count, COhsReply* reply = nullptr);
    int TransactOhsB(uint8_t code, int32_t value, int count, COhsReply* reply = nullptr);

    // -1 level out of range (nothing sent); -2 the command failed; 0 done.
    int SelectLevel3(int level);
    int SelectLevel2(int level);
    // -1 state read failed; -2 stopping the running motor failed; -3 the new speed failed
    // or a stop request came during the pause before it.
    int StartStirOhSB(int32_t speed);
    // -1 state read failed; -2 the stop failed.
    int StopStirOhSB();
    // -1 the read failed; otherwise the timer's set and remaining minutes.
    int ReadTimerOhSB(int32_t* set, int32_t* remaining);

    static constexpr int kRestartPauseMs = 2000;
    // Set while an instrument that stopped answering is switched off: each command once.
    CSingleAttempt singleAttempt;
};

}  // namespace quorvel
