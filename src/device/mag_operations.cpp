/*
 * Carries out each stirrer operation in whichever command set the instrument uses, so callers
 * never branch on the model. In the C set the set value is sent first and then an absolute switch
 * command. In the B set the value is sent and then the toggle-based start from CMagComProc runs,
 * while short-reply models send the value as the switch itself. Readings come from a dedicated C
 * read or from the one B values record.
 */
#include "device/mag_operations.h"

#include "device/mag_commands.h"
#include "device/mag_instru.h"
#include "device/wire_values.h"

namespace quorvel {

int StartStirring(CMagInstru& m, int32_t speed) {
    if (!m.cmdSetB) {
        // The set value goes first so the function starts at it; if setting fails, its code is
        // returned and nothing is switched on.
        if (const int rc = m.TransactC(MAG_C_SET_SPEED, speed, 2); rc != 0) return rc;
        return m.TransactC(MAG_C_STIR_SWITCH, 1, 1);
    }
    // StartStirShortB sends the speed itself, so the separate set below is skipped.
    if (m.shortReplies) return m.StartStirShortB(speed);
    if (const int rc = m.TransactB(MAG_B_SET_SPEED, speed, 2); rc != 0) return rc;
    return m.StartStirB();
}

int StopStirring(CMagInstru& m) {
    if (!m.cmdSetB) return m.TransactC(MAG_C_STIR_SWITCH, 0, 1);
    return m.shortReplies ? m.StopStirShortB() : m.StopStirB();
}

int SelectHeatMode(CMagInstru& m, int32_t mode) {
    // The C set takes the mode directly; the B set steps through modes one command at a time.
    return m.cmdSetB ? m.SelectHeatModeB(mode) : m.TransactC(MAG_C_SET_HEAT_MODE, mode, 1);
}

int StartHeating(CMagInstru& m, float temp) {
    if (!m.cmdSetB) {
        if (const int rc = m.TransactC(MAG_C_SET_TEMP, TenthsOnWire(temp), 2); rc != 0) return rc;
        return m.TransactC(MAG_C_HEAT_SWITCH, 1, 1);
    }
    if (m.shortReplies) return m.StartHeatShortB(temp);
    if (const int rc = m.TransactB(MAG_B_SET_TEMP, TenthsOnWire(temp), 2); rc != 0) return rc;
    return m.StartHeatB();
}

int SetTemperature(CMagInstru& m, float temp) {
    // Only the set value is sent; no switch command follows.
    if (!m.cmdSetB) return m.TransactC(MAG_C_SET_TEMP, TenthsOnWire(temp), 2);
    return m.TransactB(MAG_B_SET_TEMP, TenthsOnWire(temp), 2);
}

int StopHeating(CMagInstru& m) {
    if (!m.cmdSetB) return m.TransactC(MAG_C_HEAT_SWITCH, 0, 1);
    return m.shortReplies ? m.StopHeatShortB() : m.StopHeatB();
}

int StartTimer(CMagInstru& m, float minutes) {
    const int32_t value = TruncToWire(minutes);
    if (!m.cmdSetB) {
        if (const int rc = m.TransactC(MAG_C_SET_TIME, value, 2); rc != 0) return rc;
        return m.TransactC(MAG_C_TIMER_SWITCH, 1, 1);
    }
    // The timer has no short-reply branch: every B-set model takes the set-then-toggle path.
    if (const int rc = m.TransactB(MAG_B_SET_TIME, value, 2); rc != 0) return rc;
    return m.StartTimerB();
}

int StopTimer(CMagInstru& m) {
    return m.cmdSetB ? m.StopTimerB() : m.TransactC(MAG_C_TIMER_SWITCH, 0, 1);
}

namespace {

int ReadValuesB(CMagInstru& m, CMagValuesRecord* values) {
    CMagReply reply;
    const int rc = m.TransactB(MAG_B_READ_VALUES, 0, 0, &reply);
    *values = reply.values;
    return rc;
}

int ReadPairC(CMagInstru& m, uint8_t code, int32_t* first, int32_t* second) {
    CMagReply reply;
    const int rc = m.TransactC(code, 0, 0, &reply);
    *first = reply.pair.setValue;
    *second = reply.pair.actualValue;
    return rc;
}

}  // namespace

// In the B set, the speed, temperature and timer pairs all come from the same values read, and
// each call makes its own exchange.
int ReadSpeedPair(CMagInstru& m, int32_t* set, int32_t* actual) {
    if (!m.cmdSetB) return ReadPairC(m, MAG_C_READ_SPEED, set, actual);
    CMagValuesRecord v;
    const int rc = ReadValuesB(m, &v);
    *set = v.setSpeed;
    *actual = v.actualSpeed;
    return rc;
}

int ReadTempPair(CMagInstru& m, int32_t* set, int32_t* actual) {
    if (!m.cmdSetB) return ReadPairC(m, MAG_C_READ_TEMP, set, actual);
    CMagValuesRecord v;
    const int rc = ReadValuesB(m, &v);
    *set = v.setTemp;
    *actual = v.actualTemp;
    return rc;
}

int ReadTimerPair(CMagInstru& m, int32_t* first, int32_t* second) {
    if (!m.cmdSetB) return ReadPairC(m, MAG_C_READ_TIME, first, second);
    CMagValuesRecord v;
    const int rc = ReadValuesB(m, &v);
    *first = v.setTime;
    *second = v.remainingTime;
    return rc;
}

int ReadRunFlags(CMagInstru& m, bool* stirring, bool* heating) {
    CMagReply reply;
    if (!m.cmdSetB) {
        const int rc = m.TransactC(MAG_C_READ_STATUS, 0, 0, &reply);
        *stirring = reply.status.stirOn == 1;
        *heating = reply.status.heatOn == 1;
        return rc;
    }
    const int rc = m.TransactB(MAG_B_READ_STATE, 0, 0, &reply);
    *stirring = reply.state.stirOff == 0;
    *heating = reply.state.heatOff == 0;
    return rc;
}

}  // namespace quorvel
