#include "engine/control/run_control.h"

#include "device/frame_com_proc.h"
#include "engine/experiment/exp_runs.h"

namespace quorvel {

namespace {

int StartWorker(CWorkerSlot& slot, std::function<int()> body) {
    JoinWorker(slot);
    slot = CWorkerThread::Start(std::move(body));
    return slot ? 0 : -2;
}

// Holding the lock, the worker can only be sleeping or waiting for the lock, and both
// waits end at once on the stop request.
int EndWorkerUnderLock(CComBase& channel, CWorkerSlot& slot) {
    if (!channel.portLock.Wait(kStopLockWaitMs)) return -1;
    if (slot) {
        slot->RequestStop();
        JoinWorker(slot);
    }
    channel.portLock.Set();
    return 0;
}

void Tell(CSwitchOff* out, const CSwitchOff& off) {
    if (out != nullptr) *out = off;
}

}  // namespace

int StartRun(CInstrumentFamily& family, CRunKind kind, CMessageTarget* target) {
    CExpRuns& runs = family.Runs();
    if (runs.Running(kind)) return -1;
    if (RecordsSamples(kind)) family.BeginRecordedRun(kind);
    runs.PanelWnd = target;
    const int started = StartWorker(runs.SlotOf(kind), family.Worker(kind));
    // A run that never started leaves no journal that looks like a crashed run.
    if (started != 0 && RecordsSamples(kind)) runs.EndJournalIfIdle("not started");
    return started;
}

int StopRun(CInstrumentFamily& family, CRunKind kind, CSwitchOff* switchOff,
            CSwitchOffTries tries) {
    Tell(switchOff, {});
    CExpRuns& runs = family.Runs();
    // The worker stops before the stop command goes out: a start it had not sent yet is
    // never sent after the stop, which would leave the instrument running.
    if (CWorkerSlot& slot = runs.SlotOf(kind)) slot->RequestStop();
    const int command = family.StopCommand(kind);
    if (EndWorkerUnderLock(family.Channel(), runs.SlotOf(kind)) != 0) return -1;
    int rc = command != 0 ? -2 : 0;
    if (rc == 0 && kind == CRunKind::kProgram) {
        const CSingleAttemptScope once(family.Channel().singleAttempt,
                                       tries == CSwitchOffTries::kOnce);
        const CSwitchOff off = family.SwitchOff();
        Tell(switchOff, off);
        if (off.motor == CPartState::kMayBeOn) rc = -3;
        if (rc == 0 && off.heater == CPartState::kMayBeOn) rc = -4;
    }
    // The run ends once the instrument was told to switch off, not before.
    if (RecordsSamples(kind)) runs.EndJournalIfIdle("stopped");
    return rc;
}

}  // namespace quorvel
