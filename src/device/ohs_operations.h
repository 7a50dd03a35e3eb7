#pragma once

#include <cstdint>

namespace quorvel {

class COhSInstru;

// The operations of an overhead stirrer, each in the form of the instrument's command set,
// so callers never choose. 0 done, non-zero a command failed.

// Motor on at speed: C set the speed, the level where the model has levels, then the
// switch; B set the standstill-first start.
int StartOhsStirring(COhSInstru& instrument, int32_t speed, int32_t level);
int StopOhsStirring(COhSInstru& instrument);
// A program step's set-up: the timer setting (the instrument's own one for a level-3 step
// of a three-level model, else 0, C set only), the level and the motor.
int StartOhsStep(COhSInstru& instrument, int32_t speed, int32_t level, int32_t timerMinutes);
// Setting the time is what starts the instrument's countdown.
int SetOhsTime(COhSInstru& instrument, int32_t minutes);
// The timer's set minutes, as a program finds them to give them back at its end.
int ReadOhsTimerSetting(COhSInstru& instrument, int32_t* minutes);

// Readings. Each returns 0 or the failing transaction's code.
int ReadOhsSpeedPair(COhSInstru& instrument, int32_t* set, int32_t* actual);
// The C set's status read that follows a speed reading (its content is not used).
int ReadOhsStatus(COhSInstru& instrument);
int ReadOhsTimerPair(COhSInstru& instrument, int32_t* first, int32_t* second);
// The auxiliary reading (C set only): its state byte and value in tenths.
int ReadOhsAux(COhSInstru& instrument, int32_t* state, int32_t* value);

}  // namespace quorvel
