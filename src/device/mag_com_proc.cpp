/*
 * Implements the magnetic stirrer's request/reply exchanges on top of the frame channel's
 * Transact, for both command sets. TransactC and TransactB build the request with their set's rule
 * and decode the reply into a CMagReply. The B set only toggles functions, so its switch
 * operations read the state first and send the toggle only when the function is not already in the
 * wanted state. shortReplies, which SetMagModel sets, selects the request rule and reply layout of
 * every B exchange.
 */
#include "device/mag_com_proc.h"

#include "device/mag_commands.h"
#include "device/wire_values.h"
#include "platform/stop_context.h"

namespace quorvel {

int CMagComProc::TransactC(uint8_t code, int32_t value, int count, CMagReply* reply) {
    std::vector<uint8_t> bytes;
    const int rc = Transact(MagRuleC(code), value, count, &bytes);
    if (rc != 0) return rc;
    // A reply that came back but did not decode is reported as -4, apart from the channel's own
    // codes.
    return DecodeMagReplyC(code, bytes, tenthsScale, reply) ? 0 : -4;
}

int CMagComProc::TransactB(uint8_t code, int32_t value, int count, CMagReply* reply) {
    std::vector<uint8_t> bytes;
    const int rc = Transact(MagRuleB(code, shortReplies != 0), value, count, &bytes);
    if (rc != 0) return rc;
    return DecodeMagReplyB(code, bytes, shortReplies != 0, reply) ? 0 : -4;
}

int CMagComProc::ReadStatusC(CMagStatusRecord* status) {
    CMagReply reply;
    const int rc = TransactC(MAG_C_READ_STATUS, 0, 0, &reply);
    if (rc == 0 && status != nullptr) *status = reply.status;
    return rc;
}

int CMagComProc::ReadStateB(CMagStateRecord* state) {
    CMagReply reply;
    // Any failure becomes -1, so callers cannot tell a lock error from a reply error here.
    if (TransactB(MAG_B_READ_STATE, 0, 0, &reply) != 0) return -1;
    *state = reply.state;
    return 0;
}

int CMagComProc::SwitchB(int32_t CMagStateRecord::*flag, int32_t wanted, uint8_t code,
                         int32_t value, int count) {
    CMagStateRecord state;
    if (ReadStateB(&state) != 0) return -1;
    // Toggling a function already in the wanted state would invert it. Example: StopStirB wants
    // stirOff 1, and a state with stirOff 1 sends nothing.
    if (state.*flag == wanted) return 0;
    return TransactB(code, value, count) == 0 ? 0 : -2;
}

int CMagComProc::StartStirB() {
    return SwitchB(&CMagStateRecord::stirOff, 0, MAG_B_TOGGLE_STIR, 0, 0);
}
int CMagComProc::StopStirB() {
    return SwitchB(&CMagStateRecord::stirOff, 1, MAG_B_TOGGLE_STIR, 0, 0);
}
int CMagComProc::StartHeatB() {
    return SwitchB(&CMagStateRecord::heatOff, 0, MAG_B_TOGGLE_HEAT, 0, 0);
}
int CMagComProc::StopHeatB() {
    return SwitchB(&CMagStateRecord::heatOff, 1, MAG_B_TOGGLE_HEAT, 0, 0);
}
int CMagComProc::StartTimerB() {
    return SwitchB(&CMagStateRecord::timerOff, 0, MAG_B_TOGGLE_TIMER, 0, 0);
}
int CMagComProc::StopTimerB() {
    return SwitchB(&CMagStateRecord::timerOff, 1, MAG_B_TOGGLE_TIMER, 0, 0);
}

// On short-reply instruments the set value is the switch. It is sent whether or not the
// function already runs, so a start always carries the operator's value.
int CMagComProc::StartStirShortB(int32_t speed) {
    CMagStateRecord state;
    // The state is read only to see that the instrument answers; its contents are not used.
    if (ReadStateB(&state) != 0) return -1;
    return TransactB(MAG_B_SET_SPEED, speed, 2) == 0 ? 0 : -2;
}

int CMagComProc::StopStirShortB() {
    // Stopping sends a set speed of 0 with two value bytes, and only when the state does not
    // already show stirring off.
    return SwitchB(&CMagStateRecord::stirOff, 1, MAG_B_SET_SPEED, 0, 2);
}

int CMagComProc::StartHeatShortB(float temp) {
    CMagStateRecord state;
    if (ReadStateB(&state) != 0) return -1;
    return TransactB(MAG_B_SET_TEMP, TenthsOnWire(temp), 2) == 0 ? 0 : -2;
}

int CMagComProc::StopHeatShortB() {
    return SwitchB(&CMagStateRecord::heatOff, 1, MAG_B_SET_TEMP, kShortHeatOffTenths, 2);
}

// The step count follows the reported mode whatever it is: a count that comes out at 0 or
// below sends nothing.
int CMagComProc::SelectHeatModeB(int mode) {
    if (mode < 1 || mode > 3) return -1;
    CMagStateRecord state;
    if (ReadStateB(&state) != 0) return -2;
    // A reported mode 4 counts as mode 3.
    const int current = state.heatMode == 4 ? 3 : state.heatMode;
    if (current == mode) return 0;
    // Each step command moves the mode on by one, wrapping after 3. Example: current 3 and mode 1
    // give 1 - 3 + 3 = 1 step; current 1 and mode 3 give 2 steps.
    const int steps = current < mode ? mode - current : mode - current + 3;
    for (int i = 0; i < steps; ++i) {
        if (TransactB(MAG_B_STEP_HEAT_MODE, 0, 0) != 0) return -3;
        // A stop request during the pause ends the loop with -3, leaving the mode partly stepped.
        if (!SleepUnlessStopped(kHeatModeStepPauseMs)) return -3;
    }
    return 0;
}

}  // namespace quorvel
