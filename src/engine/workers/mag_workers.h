#pragma once

namespace quorvel {

class CMagExp;

// Worker entry points, one pair per run kind: C for instruments of the C command set,
// B for the B set. Each returns its thread's exit code: 1 ended (or stopped), 0 a program
// that completed, 2 no panel to report to (nothing done); 1 for a null experiment.
int MagSpeedWorkerC(CMagExp* exp);
int MagSpeedWorkerB(CMagExp* exp);
int MagTemWorkerC(CMagExp* exp);
int MagTemWorkerB(CMagExp* exp);
int MagTimerWorkerC(CMagExp* exp);
int MagTimerWorkerB(CMagExp* exp);
int MagRecordWorkerC(CMagExp* exp);
int MagRecordWorkerB(CMagExp* exp);
int MagProgWorkerC(CMagExp* exp);
int MagProgWorkerB(CMagExp* exp);

// The speed shown while stirring: readings close to the set value are drawn toward it
// (within 30 rpm, by the difference / 16); otherwise the reading as it is.
int ShownSpeed(int set, int actual, bool stirring);

}  // namespace quorvel
