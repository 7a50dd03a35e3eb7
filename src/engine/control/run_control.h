#pragma once

#include "engine/control/run_kind.h"
#include "engine/family/instrument_family.h"

namespace quorvel {

class CMessageTarget;

// Starting a run: the worker of the instrument's command set reports to target. A
// recording or program run first clears the run data (and restarts the temperature filter)
// and starts its journal (a journal that cannot be written leaves a failure notice there
// and the run goes on in memory). 0 started; -1 a worker of that kind is still running;
// -2 the system refused a thread (nothing runs).
int StartRun(CInstrumentFamily& family, CRunKind kind, CMessageTarget* target);

// How a stopped program's switch-off tries its commands: each with the further attempts of
// its rule, or each once (after a failure that the grace period already waited out, when
// every further attempt would wait out the reply time limit again).
enum class CSwitchOffTries { kFull, kOnce };

// Stopping a run: the kind's stop command, then, holding the channel's lock for up to
// 100000 ms, the worker is stopped and joined; a stopped program switches the motor off and
// then the heater, whatever the motor gave, and says in switchOff how each went (tries: how
// hard). Stopping the last recording or program ends the journal, after the switch-off.
// 0 stopped; -1 the lock was not obtained (the worker still runs, nothing is switched
// off); -2 the stop command failed. After a program: -3 the motor could not be switched
// off, else -4 the heater could not.
int StopRun(CInstrumentFamily& family, CRunKind kind, CSwitchOff* switchOff = nullptr,
            CSwitchOffTries tries = CSwitchOffTries::kFull);

inline constexpr int kStopLockWaitMs = 100000;

}  // namespace quorvel
