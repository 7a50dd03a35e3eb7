/*
 * Gives each overhead-stirrer operation one entry point that picks the C or B command form from
 * cmdSetB and the model flags. C-set sequences send their commands in a fixed order and return at
 * the first non-zero code, so later commands are not sent. Reads copy out of a local COhsReply
 * whose fields start at 0.
 */
#include "device/ohs_operations.h"

#include "device/ohs_commands.h"
#include "device/ohs_instru.h"

namespace quorvel {

namespace {

int SelectLevel(COhSInstru& o, int32_t level) {
    // A three-level model takes precedence over the two-level check; a model with neither sends
    // nothing and returns 0.
    if (o.hasLevel3) return o.SelectLevel3(level);
    return o.hasLevel2 ? o.SelectLevel2(level) : 0;
}

int ReadPairC(COhSInstru& o, uint8_t code, int32_t* first, int32_t* second) {
    COhsReply reply;
    const int rc = o.TransactOhsC(code, 0, 0, &reply);
    *first = reply.pair.setValue;
    *second = reply.pair.actualValue;
    return rc;
}

}  // namespace

int StartOhsStirring(COhSInstru& o, int32_t speed, int32_t level) {
    if (o.cmdSetB) return o.StartStirOhSB(speed);
    if (const int rc = o.TransactOhsC(OHS_C_SET_SPEED, speed, 2); rc != 0) return rc;
    if (const int rc = SelectLevel(o, level); rc != 0) return rc;
    return o.TransactOhsC(OHS_C_STIR_SWITCH, 1, 1);
}

int StopOhsStirring(COhSInstru& o) {
    return o.cmdSetB ? o.StopStirOhSB() : o.TransactOhsC(OHS_C_STIR_SWITCH, 0, 1);
}

int StartOhsStep(COhSInstru& o, int32_t speed, int32_t level, int32_t timerMinutes) {
    // In the B set a step sets only the motor, and only on models with a stirrer.
    if (o.cmdSetB) return o.hasStir ? o.StartStirOhSB(speed) : 0;
    // Example: a three-level model on level 3 with 30 minutes sends 30; on level 2, or on any
    // other model, it sends 0.
    const int32_t time = o.hasLevel3 && level == 3 ? timerMinutes : 0;
    if (const int rc = o.TransactOhsC(OHS_C_SET_TIME, time, 2); rc != 0) return rc;
    if (const int rc = SelectLevel(o, level); rc != 0) return rc;
    // Time and level have already gone out even on models without a stirrer.
    if (!o.hasStir) return 0;
    if (const int rc = o.TransactOhsC(OHS_C_SET_SPEED, speed, 2); rc != 0) return rc;
    return o.TransactOhsC(OHS_C_STIR_SWITCH, 1, 1);
}

int SetOhsTime(COhSInstru& o, int32_t minutes) {
    return o.cmdSetB ? o.TransactOhsB(OHS_B_SET_TIME, minutes, 2)
                     : o.TransactOhsC(OHS_C_SET_TIME, minutes, 2);
}

int ReadOhsTimerSetting(COhSInstru& o, int32_t* minutes) {
    if (o.cmdSetB) return o.ReadTimerOhSB(minutes, nullptr);
    int32_t remaining = 0;
    // The second value of the time pair is read and then dropped.
    return ReadPairC(o, OHS_C_READ_TIME, minutes, &remaining);
}

int ReadOhsSpeedPair(COhSInstru& o, int32_t* set, int32_t* actual) {
    if (!o.cmdSetB) return ReadPairC(o, OHS_C_READ_SPEED, set, actual);
    COhsReply reply;
    const int rc = o.TransactOhsB(OHS_B_READ_VALUES, 0, 0, &reply);
    *set = reply.values.setSpeed;
    *actual = reply.values.actualSpeed;
    return rc;
}

int ReadOhsStatus(COhSInstru& o) {
    COhsReply reply;
    // The B set has no status read, so it returns 0 without sending anything.
    return o.cmdSetB ? 0 : o.TransactOhsC(OHS_C_READ_STATUS, 0, 0, &reply);
}

int ReadOhsTimerPair(COhSInstru& o, int32_t* first, int32_t* second) {
    return o.cmdSetB ? o.ReadTimerOhSB(first, second)
                     : ReadPairC(o, OHS_C_READ_TIME, first, second);
}

int ReadOhsAux(COhSInstru& o, int32_t* state, int32_t* value) {
    COhsReply reply;
    const int rc = o.TransactOhsC(OHS_C_READ_AUX, 0, 0, &reply);
    *state = reply.aux.auxState;
    *value = reply.aux.auxValue;
    return rc;
}

}  // namespace quorvel
