#pragma once

namespace quorvel {

class COhSExp;

// Worker entry points of the overhead stirrer (C: models of the C command set, B: of the
// B set; the auxiliary reading exists only in the C set). Exit codes as the magnetic ones.
int OhSSpeedWorkerC(COhSExp* exp);
int OhSSpeedWorkerB(COhSExp* exp);
int OhSAuxWorker(COhSExp* exp);
int OhSTimerWorkerC(COhSExp* exp);
int OhSTimerWorkerB(COhSExp* exp);
int OhSRecordWorkerC(COhSExp* exp);
int OhSRecordWorkerB(COhSExp* exp);
int OhSProgWorkerC(COhSExp* exp);
int OhSProgWorkerB(COhSExp* exp);

}  // namespace quorvel
