/*
 * Runs the loop shared by the polling workers, and the one-second sample ticks of program phases.
 * RunPollingWorker sends the plan's start commands once. Then, per tick, it reads, posts the data
 * message, checks for completion and waits the plan's period. A failed reading goes to
 * CWorkerRun::Recover with a restore function. TickThroughGaps wraps SampleTick and reports how
 * many program seconds a recovered gap used.
 */
#include "engine/workers/polling_worker.h"

#include <algorithm>

#include "device/frame_com_proc.h"
#include "engine/experiment/exp_runs.h"
#include "engine/workers/worker_messages.h"
#include "platform/clock.h"
#include "platform/local_time.h"

namespace quorvel {

namespace {

constexpr int kSampleTickMs = 1000;

int NothingToSend() {
    return 0;
}

}  // namespace

int RunPollingWorker(CExpRuns& runs, CFrameComProc& channel, CRunOutcome& outcome,
                     const CPollingPlan& plan) {
    CMessageTarget* const panel = runs.PanelWnd;
    if (panel == nullptr) return kNoPanelExit;
    CWorkerRun run(*panel, outcome, plan.endMessage);
    bool started = static_cast<bool>(plan.start);
    if (started) {
        if (plan.start() != 0) return run.Fail();
        run.MarkStarted(channel, runs.linkGraceMs);
    }
    // The start commands are sent again after a gap only when they exist and the plan allows it;
    // otherwise recovery sends nothing (NothingToSend returns 0).
    const std::function<int()> restore =
        started && plan.restartAfterGap ? plan.start : std::function<int()>(NothingToSend);
    for (int tick = 1;; ++tick) {
        const int64_t t0 = MonotonicMs();
        uintptr_t wParam = 0;
        intptr_t lParam = 0;
        if (plan.read(&wParam, &lParam) != 0) {
            // Any result but kDone ends the worker. kDone retries the read at once without waiting
            // the period, and the tick count still grows.
            if (const CTickResult r = run.Recover(restore); r != CTickResult::kDone)
                return Finish(run, r);
            continue;
        }
        if (!started) {
            run.MarkStarted(channel, runs.linkGraceMs);
            started = true;
        }
        if (!run.Post(plan.dataMessage, wParam, lParam)) return CWorkerRun::kStoppedExit;
        if (plan.completes && plan.completes(wParam, lParam)) return run.Complete();
        const int period = plan.periodMs(tick);
        if (!(plan.fromTickStart ? run.EndTick(t0, period) : run.Sleep(period)))
            return CWorkerRun::kStoppedExit;
    }
}

void WriteStartStamp(CExpRuns& runs) {
    runs.SetStartStamp(FormatDateTime(LocalNow()));
}

CTickResult SampleTick(CWorkerRun& run, const CReading& read) {
    const int64_t t0 = MonotonicMs();
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    if (read(&wParam, &lParam) != 0) return FailureOf(run);
    return run.Post(WM_RECORD_DATA, wParam, lParam) && run.EndTick(t0, kSampleTickMs)
               ? CTickResult::kDone
               : CTickResult::kStopped;
}

CTickResult TickThroughGaps(CWorkerRun& run, const CReading& read,
                            const std::function<int()>& restore, int64_t* ticks) {
    const int64_t t0 = MonotonicMs();
    *ticks = 1;
    const CTickResult r = SampleTick(run, read);
    if (r != CTickResult::kFailed) return r;
    const CTickResult recovered = run.Recover(restore);
    *ticks = std::max<int64_t>(1, (MonotonicMs() - t0) / kSampleTickMs);
    return recovered;
}

}  // namespace quorvel
