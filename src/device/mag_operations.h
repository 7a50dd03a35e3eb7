#pragma once

#include <cstdint>

namespace quorvel {

class CMagInstru;

// The switch-on, switch-off and reading operations of a magnetic stirrer, each in the form
// of the instrument's command set (the B set, with short replies where the model has them,
// or the C set), so callers never choose. 0 done, non-zero a command failed.
int StartStirring(CMagInstru& instrument, int32_t speed);
int StopStirring(CMagInstru& instrument);
int SelectHeatMode(CMagInstru& instrument, int32_t mode);
int StartHeating(CMagInstru& instrument, float temp);
// Moves the set temperature of a plate that heats already (a ramp's next point): one command.
int SetTemperature(CMagInstru& instrument, float temp);
int StopHeating(CMagInstru& instrument);
int StartTimer(CMagInstru& instrument, float minutes);
int StopTimer(CMagInstru& instrument);

// Readings of a tick. Each returns 0 or the failing transaction's code.
int ReadSpeedPair(CMagInstru& instrument, int32_t* set, int32_t* actual);
int ReadTempPair(CMagInstru& instrument, int32_t* set, int32_t* actual);  // tenths
int ReadTimerPair(CMagInstru& instrument, int32_t* first, int32_t* second);
int ReadRunFlags(CMagInstru& instrument, bool* stirring, bool* heating);

}  // namespace quorvel
