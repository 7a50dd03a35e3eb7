#pragma once

namespace quorvel {

class CMagExp;
class COhSExp;
class CMessageTarget;

enum class CRunKind { kSpeed, kTemp, kTimer, kRecord, kProgram };

// Starting a run as a panel does: the worker of the instrument's command set reports to
// target. A recording or program run first clears the run data (and restarts the
// temperature filter). 0 started; -1 a worker of that kind is still running.
int StartMagRun(CMagExp& exp, CRunKind kind, CMessageTarget* target);
int StartOhsRun(COhSExp& exp, CRunKind kind, CMessageTarget* target);

// Stopping a run as a panel does: the stop command (speed, heating, timer), then, holding
// the channel's lock for up to 100000 ms, the worker is stopped and joined; a stopped
// program switches motor and heater off afterwards.
// 0 stopped; -1 the lock was not obtained (the worker still runs); -2 the stop command
// failed; -3 the motor and -4 the heater could not be switched off after a program.
int StopMagRun(CMagExp& exp, CRunKind kind);
int StopOhsRun(COhSExp& exp, CRunKind kind);

inline constexpr int kStopLockWaitMs = 100000;

}  // namespace quorvel
