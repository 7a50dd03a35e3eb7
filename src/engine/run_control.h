#pragma once

namespace quorvel {

class CMagExp;
class COhSExp;
class CMessageTarget;

enum class CRunKind { kSpeed, kTemp, kTimer, kRecord, kProgram };

// What switching the instrument off after a program left behind, part by part.
enum class CPartState { kAbsent, kOff, kMayBeOn };
struct CSwitchOff {
    CPartState motor = CPartState::kAbsent;
    CPartState heater = CPartState::kAbsent;
};

// How a stopped program's switch-off tries its commands: each with the further attempts of
// its rule, or each once (after a failure that the grace period already waited out, when
// every further attempt would wait out the reply time limit again).
enum class CSwitchOffTries { kFull, kOnce };

// Starting a run as a panel does: the worker of the instrument's command set reports to
// target. A recording or program run first clears the run data (and restarts the
// temperature filter) and starts its journal (exp.journal: a journal that cannot be
// written leaves a failure notice there and the run goes on in memory). 0 started; -1 a worker of
// that kind is still running; -2 the system refused a thread (nothing runs).
int StartMagRun(CMagExp& exp, CRunKind kind, CMessageTarget* target);
int StartOhsRun(COhSExp& exp, CRunKind kind, CMessageTarget* target);

// Stopping a run as a panel does: the stop command (speed, heating, timer), then, holding
// the channel's lock for up to 100000 ms, the worker is stopped and joined; a stopped
// program switches the motor off and then the heater, whatever the motor gave, and says
// in switchOff how each went (tries: how hard). Stopping the last recording or program ends
// the journal, after the switch-off.
// 0 stopped; -1 the lock was not obtained (the worker still runs, nothing is switched
// off); -2 the stop command failed. After a program, magnetic: -3 the motor could not be
// switched off, else -4 the heater could not; overhead: -2 the motor could not.
int StopMagRun(CMagExp& exp, CRunKind kind, CSwitchOff* switchOff = nullptr,
               CSwitchOffTries tries = CSwitchOffTries::kFull);
int StopOhsRun(COhSExp& exp, CRunKind kind, CSwitchOff* switchOff = nullptr,
               CSwitchOffTries tries = CSwitchOffTries::kFull);

inline constexpr int kStopLockWaitMs = 100000;

}  // namespace quorvel
