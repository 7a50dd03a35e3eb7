/*
 * Starts and stops the worker threads behind the runs of a magnetic or an overhead stirrer. Each
 * run kind maps to one worker slot on the experiment and to a worker function picked by the
 * instrument's command set (B or C). A start is refused while that slot's worker is alive;
 * recording and program runs first clear the run data and begin a journal, and end it again when
 * no thread could be started. A stop sends the kind's stop command, stops and joins the worker
 * while holding the port lock, switches a stopped program's parts off, and only then ends the
 * journal.
 */
#include "engine/run_control.h"

#include <functional>

#include "device/ohs_commands.h"
#include "engine/mag_commands_ops.h"
#include "engine/mag_exp.h"
#include "engine/mag_workers.h"
#include "engine/ohs_exp.h"
#include "engine/ohs_workers.h"
#include "engine/run_journal_facts.h"

namespace quorvel {

namespace {

// kProgram, and any value outside the enum, falls through to ProgThread.
template <class Exp>
CWorkerSlot& SlotOf(Exp& exp, CRunKind kind) {
    switch (kind) {
        case CRunKind::kSpeed:
            return exp.SpeedThread;
        case CRunKind::kTemp:
            return exp.TemThread;
        case CRunKind::kTimer:
            return exp.TimerThread;
        case CRunKind::kRecord:
            return exp.RecordThread;
        case CRunKind::kProgram:
            break;
    }
    return exp.ProgThread;
}

// A worker that ended by itself but was not joined yet does not block a new start.
bool IsRunning(const CWorkerSlot& slot) {
    return slot && !slot->Finished();
}

// A previous worker, already finished by IsRunning's test, is joined before the slot takes the new
// one; an empty slot after Start means the system gave no thread (-2).
int StartWorker(CWorkerSlot& slot, std::function<int()> body) {
    JoinWorker(slot);
    slot = CWorkerThread::Start(std::move(body));
    return slot ? 0 : -2;
}

// Holding the lock, the worker can only be sleeping or waiting for the lock, and both
// waits end at once on the stop request.
int EndWorkerUnderLock(CComBase& channel, CWorkerSlot& slot) {
    // When the lock is not had within kStopLockWaitMs, the worker is neither stopped nor joined
    // and the lock is not touched; otherwise it is set again only after the join.
    if (!channel.portLock.Wait(kStopLockWaitMs)) return -1;
    if (slot) {
        slot->RequestStop();
        JoinWorker(slot);
    }
    channel.portLock.Set();
    return 0;
}

using MagWorker = int (*)(CMagExp*);

// setB picks the B set's worker, else the C set's; kProgram and unknown kinds get the program
// worker.
MagWorker MagWorkerOf(CRunKind kind, bool setB) {
    switch (kind) {
        case CRunKind::kSpeed:
            return setB ? MagSpeedWorkerB : MagSpeedWorkerC;
        case CRunKind::kTemp:
            return setB ? MagTemWorkerB : MagTemWorkerC;
        case CRunKind::kTimer:
            return setB ? MagTimerWorkerB : MagTimerWorkerC;
        case CRunKind::kRecord:
            return setB ? MagRecordWorkerB : MagRecordWorkerC;
        case CRunKind::kProgram:
            break;
    }
    return setB ? MagProgWorkerB : MagProgWorkerC;
}

using OhsWorker = int (*)(COhSExp*);

// The temperature kind has a single auxiliary worker for both command sets.
OhsWorker OhsWorkerOf(CRunKind kind, bool setB) {
    switch (kind) {
        case CRunKind::kSpeed:
            return setB ? OhSSpeedWorkerB : OhSSpeedWorkerC;
        case CRunKind::kTemp:
            return OhSAuxWorker;
        case CRunKind::kTimer:
            return setB ? OhSTimerWorkerB : OhSTimerWorkerC;
        case CRunKind::kRecord:
            return setB ? OhSRecordWorkerB : OhSRecordWorkerC;
        case CRunKind::kProgram:
            break;
    }
    return setB ? OhSProgWorkerB : OhSProgWorkerC;
}

// Only recording and program runs own the run data and a journal; speed, temperature and timer
// runs work beside them.
bool ClearsRunData(CRunKind kind) {
    return kind == CRunKind::kRecord || kind == CRunKind::kProgram;
}

// Set B has a call of its own; set C sends the stir switch command with 0.
int OhsStopStirring(COhSExp& exp) {
    return exp.cmdSetB ? exp.StopStirOhSB() : exp.TransactOhsC(OHS_C_STIR_SWITCH, 0, 1);
}

// Any nonzero result marks the part as possibly still on, since the command's effect is not known.
CPartState StateAfter(int switchOffResult) {
    return switchOffResult == 0 ? CPartState::kOff : CPartState::kMayBeOn;
}

// Motor off, then heater off whatever the motor gave: a failed motor command must not
// leave the hot plate on.
CSwitchOff SwitchMagOff(CMagExp& exp) {
    const bool setB = exp.cmdSetB != 0;
    CSwitchOff off;
    if (exp.hasStir) off.motor = StateAfter(StopStirring(exp, setB));
    if (exp.hasHeat) off.heater = StateAfter(StopHeating(exp, setB));
    return off;
}

// The overhead stirrer has no heater here, so heater stays kAbsent.
CSwitchOff SwitchOhsOff(COhSExp& exp) {
    CSwitchOff off;
    if (exp.hasStir) off.motor = StateAfter(OhsStopStirring(exp));
    return off;
}

// A run that never started leaves no journal that looks like a crashed run.
template <class Exp>
int EndJournalIfRefused(Exp& exp, CRunKind kind, int started) {
    // started is StartWorker's result, so a refused thread (-2) ends the freshly begun journal as
    // "not started".
    if (started != 0 && ClearsRunData(kind)) exp.EndJournalIfIdle("not started");
    return started;
}

// switchOff is optional for callers.
void Tell(CSwitchOff* out, const CSwitchOff& off) {
    if (out != nullptr) *out = off;
}

}  // namespace

// Example: kRecord on an idle slot clears the data, restarts the filter, begins the journal,
// starts the worker and returns 0; -1 returns before anything is cleared.
int StartMagRun(CMagExp& exp, CRunKind kind, CMessageTarget* target) {
    CWorkerSlot& slot = SlotOf(exp, kind);
    if (IsRunning(slot)) return -1;
    if (ClearsRunData(kind)) {
        exp.ClearRunData();
        exp.filter.Restart();
        BeginMagJournal(exp, kind);
    }
    // Set before the thread starts, since the worker reads PanelWnd at its start.
    exp.PanelWnd = target;
    const MagWorker worker = MagWorkerOf(kind, exp.cmdSetB != 0);
    return EndJournalIfRefused(exp, kind,
                               StartWorker(slot, [&exp, worker] { return worker(&exp); }));
}

// Like StartMagRun, without a temperature filter to restart.
int StartOhsRun(COhSExp& exp, CRunKind kind, CMessageTarget* target) {
    CWorkerSlot& slot = SlotOf(exp, kind);
    if (IsRunning(slot)) return -1;
    if (ClearsRunData(kind)) {
        exp.ClearRunData();
        BeginOhsJournal(exp, kind);
    }
    exp.PanelWnd = target;
    const OhsWorker worker = OhsWorkerOf(kind, exp.cmdSetB != 0);
    return EndJournalIfRefused(exp, kind,
                               StartWorker(slot, [&exp, worker] { return worker(&exp); }));
}

// switchOff is reset first, so an early -1 or a non-program kind leaves both parts kAbsent; the
// stop command goes out before the lock is taken, while the worker may still run.
int StopMagRun(CMagExp& exp, CRunKind kind, CSwitchOff* switchOff, CSwitchOffTries tries) {
    Tell(switchOff, {});
    const bool setB = exp.cmdSetB != 0;
    int command = 0;
    if (kind == CRunKind::kSpeed) command = StopStirring(exp, setB);
    if (kind == CRunKind::kTemp) command = StopHeating(exp, setB);
    if (kind == CRunKind::kTimer) command = StopTimer(exp, setB);
    if (EndWorkerUnderLock(exp, SlotOf(exp, kind)) != 0) return -1;
    int rc = command != 0 ? -2 : 0;
    if (rc == 0 && kind == CRunKind::kProgram) {
        const CSingleAttemptScope once(exp.singleAttempt, tries == CSwitchOffTries::kOnce);
        const CSwitchOff off = SwitchMagOff(exp);
        Tell(switchOff, off);
        // A motor failure outranks the heater's: with both possibly on, the result is -3.
        if (off.motor == CPartState::kMayBeOn) rc = -3;
        if (rc == 0 && off.heater == CPartState::kMayBeOn) rc = -4;
    }
    // The run ends once the instrument was told to switch off, not before.
    if (ClearsRunData(kind)) exp.EndJournalIfIdle("stopped");
    return rc;
}

// Only the speed kind has a stop command here; every other kind goes straight to ending its
// worker.
int StopOhsRun(COhSExp& exp, CRunKind kind, CSwitchOff* switchOff, CSwitchOffTries tries) {
    Tell(switchOff, {});
    const int command = kind == CRunKind::kSpeed ? OhsStopStirring(exp) : 0;
    if (EndWorkerUnderLock(exp, SlotOf(exp, kind)) != 0) return -1;
    int rc = command != 0 ? -2 : 0;
    if (rc == 0 && kind == CRunKind::kProgram) {
        const CSingleAttemptScope once(exp.singleAttempt, tries == CSwitchOffTries::kOnce);
        const CSwitchOff off = SwitchOhsOff(exp);
        Tell(switchOff, off);
        // A motor left possibly on gives -2, the same code as a failed stop command.
        if (off.motor == CPartState::kMayBeOn) rc = -2;
    }
    if (ClearsRunData(kind)) exp.EndJournalIfIdle("stopped");
    return rc;
}

}  // namespace quorvel
