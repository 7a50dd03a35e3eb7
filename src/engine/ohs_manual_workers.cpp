// The speed, auxiliary-reading and timer workers of the overhead stirrer.
#include "device/ohs_commands.h"
#include "device/wire_values.h"
#include "engine/ohs_exp.h"
#include "engine/ohs_workers.h"
#include "engine/worker_messages.h"
#include "engine/worker_run.h"
#include "platform/clock.h"

namespace quorvel {

namespace {

// Returned by each worker when the experiment has no panel to post to. A null experiment returns 1
// instead.
constexpr int kNoPanel = 2;
constexpr int kFastTicks = 11;  // the motor settles in its first seconds; then poll less
constexpr int kFastTickMs = 1000;
constexpr int kSlowTickMs = 2600;
constexpr int kAuxTickMs = 1600;
constexpr int kTimerTickMs = 2000;

// Sends the set speed, then the level (level-3 selection takes precedence over level-2), then the
// stir switch. The first failing command's code is returned, and the remaining commands are not
// sent.
int StartSpeedC(COhSExp& e) {
    if (const int rc = e.TransactOhsC(OHS_C_SET_SPEED, e.SetSpeed, 2); rc != 0) return rc;
    if (e.hasLevel3) {
        if (const int rc = e.SelectLevel3(e.SetLevel); rc != 0) return rc;
    } else if (e.hasLevel2) {
        if (const int rc = e.SelectLevel2(e.SetLevel); rc != 0) return rc;
    }
    return e.TransactOhsC(OHS_C_STIR_SWITCH, 1, 1);
}

// The B set gets both speeds from one read-values reply and returns that call's code after copying
// them. The C set reads the speed pair, then the status; the status code becomes the result.
int ReadSpeed(COhSExp& e, bool setB, int32_t* set, int32_t* actual) {
    COhsReply reply;
    if (setB) {
        const int rc = e.TransactOhsB(OHS_B_READ_VALUES, 0, 0, &reply);
        *set = reply.values.setSpeed;
        *actual = reply.values.actualSpeed;
        return rc;
    }
    if (const int rc = e.TransactOhsC(OHS_C_READ_SPEED, 0, 0, &reply); rc != 0) return rc;
    *set = reply.pair.setValue;
    *actual = reply.pair.actualValue;
    return e.TransactOhsC(OHS_C_READ_STATUS, 0, 0, &reply);
}

int OhSSpeedWorker(COhSExp* exp, bool setB) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->SpeedRunRes, WM_SPEED_RUN_END);
    // Used both for the first start and as the restore that Recover sends again after a gap.
    const auto start = [exp, setB] {
        return setB ? exp->StartStirOhSB(exp->SetSpeed) : StartSpeedC(*exp);
    };
    if (start() != 0) return run.Fail();
    run.MarkStarted(*exp, exp->linkGraceMs);
    // A read that recovers also advances tick through the loop's increment, because continue still
    // runs ++tick.
    for (int tick = 1;; ++tick) {
        const int64_t t0 = MonotonicMs();
        int32_t set = 0, actual = 0;
        if (ReadSpeed(*exp, setB, &set, &actual) != 0) {
            if (const CTickResult r = run.Recover(start); r != CTickResult::kDone)
                return Finish(run, r);
            continue;
        }
        // Ticks 1 to 11 are paced 1000 ms apart, and from tick 12 on they are paced 2600 ms apart.
        // For example, tick 11 waits 1000 ms and tick 12 waits 2600 ms.
        const int period = tick <= kFastTicks ? kFastTickMs : kSlowTickMs;
        // Posting fails or EndTick returns false when the run is to stop. Either way the worker
        // leaves with the stopped exit code.
        if (!run.Post(WM_SPEED_DATA, static_cast<uintptr_t>(set), actual) ||
            !run.EndTick(t0, period)) {
            return CWorkerRun::kStoppedExit;
        }
    }
}

// On the C set, the values are copied from the reply even when the read fails; the caller then
// ignores them.
int ReadTimer(COhSExp& e, bool setB, int32_t* first, int32_t* second) {
    if (setB) return e.ReadTimerOhSB(first, second);
    COhsReply reply;
    const int rc = e.TransactOhsC(OHS_C_READ_TIME, 0, 0, &reply);
    *first = reply.pair.setValue;
    *second = reply.pair.actualValue;
    return rc;
}

int OhSTimerWorker(COhSExp* exp, bool setB) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->TimerRunRes, WM_TIMER_RUN_END);
    // Setting the time is what starts the instrument's countdown.
    const uint8_t setTime = setB ? OHS_B_SET_TIME : OHS_C_SET_TIME;
    // SetTime is sent as minutes after TruncToWire narrows it to the wire value.
    const int32_t minutes = TruncToWire(exp->SetTime);
    const int started =
        setB ? exp->TransactOhsB(setTime, minutes, 2) : exp->TransactOhsC(setTime, minutes, 2);
    if (started != 0) return run.Fail();
    // The countdown goes on by itself through a gap: nothing is sent again.
    run.MarkStarted(*exp, exp->linkGraceMs);
    for (;;) {
        int32_t first = 0, second = 0;
        if (ReadTimer(*exp, setB, &first, &second) != 0) {
            // The restore is a no-op, so Recover only waits for the instrument to answer again.
            if (const CTickResult r = run.Recover([] { return 0; }); r != CTickResult::kDone)
                return Finish(run, r);
            continue;
        }
        if (!run.Post(WM_TIMER_DATA, static_cast<uintptr_t>(first), second))
            return CWorkerRun::kStoppedExit;
        // A remaining value of zero or below means the countdown is over, so the run completes
        // after posting that last reading.
        if (second <= 0) return run.Complete();
        if (!run.Sleep(kTimerTickMs)) return CWorkerRun::kStoppedExit;
    }
}

}  // namespace

int OhSAuxWorker(COhSExp* exp) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->TemRunRes, WM_TEMP_RUN_END);
    // first is true only on the first pass. It turns false on every later pass, including after a
    // failed read and continue.
    for (bool first = true;; first = false) {
        const int64_t t0 = MonotonicMs();
        COhsReply reply;
        if (exp->TransactOhsC(OHS_C_READ_AUX, 0, 0, &reply) != 0) {
            if (const CTickResult r = run.Recover([] { return 0; }); r != CTickResult::kDone)
                return Finish(run, r);
            continue;
        }
        // The first reading shows that the instrument is there; later gaps are waited out.
        if (first) run.MarkStarted(*exp, exp->linkGraceMs);
        // Only the low 8 bits of the state are posted.
        const auto state = static_cast<uintptr_t>(reply.aux.auxState & 0xFF);
        if (!run.Post(WM_TEMP_DATA, state, reply.aux.auxValue) || !run.EndTick(t0, kAuxTickMs)) {
            return CWorkerRun::kStoppedExit;
        }
    }
}

// These four entry points bind the command set: the C variants pass false and the B variants pass
// true.
int OhSSpeedWorkerC(COhSExp* exp) {
    return OhSSpeedWorker(exp, false);
}
int OhSSpeedWorkerB(COhSExp* exp) {
    return OhSSpeedWorker(exp, true);
}
int OhSTimerWorkerC(COhSExp* exp) {
    return OhSTimerWorker(exp, false);
}
int OhSTimerWorkerB(COhSExp* exp) {
    return OhSTimerWorker(exp, true);
}

}  // namespace quorvel
