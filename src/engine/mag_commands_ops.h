#pragma once

#include <cstdint>

namespace quorvel {

class CMagInstru;

// The switch-on and switch-off commands that workers and the panel share, in the form of
// the given command set (setB: the B set, with short replies when the instrument has
// them; otherwise the C set). 0 done, non-zero a command failed.
int StartStirring(CMagInstru& instrument, bool setB, int32_t speed);
int StopStirring(CMagInstru& instrument, bool setB);
int SelectHeatMode(CMagInstru& instrument, bool setB, int32_t mode);
int StartHeating(CMagInstru& instrument, bool setB, float temp);
int StopHeating(CMagInstru& instrument, bool setB);
int StartTimer(CMagInstru& instrument, bool setB, float minutes);
int StopTimer(CMagInstru& instrument, bool setB);

// Readings of a tick. Each returns 0 or the failing transaction's code.
int ReadSpeedPair(CMagInstru& instrument, bool setB, int32_t* set, int32_t* actual);
int ReadTempPair(CMagInstru& instrument, bool setB, int32_t* set, int32_t* actual);  // tenths
int ReadTimerPair(CMagInstru& instrument, bool setB, int32_t* first, int32_t* second);
int ReadRunFlags(CMagInstru& instrument, bool setB, bool* stirring, bool* heating);

}  // namespace quorvel
