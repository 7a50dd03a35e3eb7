// The speed, temperature and timer workers of the magnetic stirrer.
#include "device/mag_commands.h"
#include "engine/mag_commands_ops.h"
#include "engine/mag_exp.h"
#include "engine/mag_workers.h"
#include "engine/worker_messages.h"
#include "engine/worker_run.h"
#include "platform/clock.h"

namespace quorvel {

namespace {

// Speed and temperature are polled every second, the timer every two seconds.
constexpr int kTickMs = 1000;
constexpr int kTimerTickMs = 2000;
// Returned when the experiment has no panel to post to, while 1 means there is no experiment at
// all.
constexpr int kNoPanel = 2;

int MagSpeedWorker(CMagExp* exp, bool setB) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->SpeedRunRes, WM_SPEED_RUN_END);
    // The start command is kept as a lambda so that Recover can send it again after a
    // communication gap.
    const auto start = [exp, setB] { return StartStirring(*exp, setB, exp->SetSpeed); };
    if (start() != 0) return run.Fail();
    // The run is marked started only after the first start command succeeded.
    run.MarkStarted(*exp, exp->linkGraceMs);
    for (;;) {
        const int64_t t0 = MonotonicMs();
        int32_t set = 0, actual = 0;
        bool stirring = false, heating = false;
        // If either read fails, recovery begins. kDone means the link is back and polling resumes,
        // and any other result ends the worker through Finish.
        if (ReadSpeedPair(*exp, setB, &set, &actual) != 0 ||
            ReadRunFlags(*exp, setB, &stirring, &heating) != 0) {
            if (const CTickResult r = run.Recover(start); r != CTickResult::kDone)
                return Finish(run, r);
            continue;
        }
        const int shown = ShownSpeed(set, actual, stirring);
        // A failed post or an unfinished EndTick ends the worker with kStoppedExit.
        if (!run.Post(WM_SPEED_DATA, static_cast<uintptr_t>(set), shown) ||
            !run.EndTick(t0, kTickMs)) {
            return CWorkerRun::kStoppedExit;
        }
    }
}

int MagTemWorker(CMagExp* exp, bool setB) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->TemRunRes, WM_TEMP_RUN_END);
    const auto start = [exp, setB] {
        // The heat mode is selected only on models that have heat modes. A mode failure skips
        // StartHeating and returns that code.
        if (exp->hasHeatMode) {
            if (const int rc = SelectHeatMode(*exp, setB, exp->TemCtrlMode); rc != 0) return rc;
        }
        return StartHeating(*exp, setB, exp->SetTem);
    };
    if (start() != 0) return run.Fail();
    run.MarkStarted(*exp, exp->linkGraceMs);
    for (;;) {
        const int64_t t0 = MonotonicMs();
        int32_t set = 0, actual = 0;
        bool stirring = false, heating = false;
        // The set and actual temperatures are read in tenths of a degree.
        if (ReadTempPair(*exp, setB, &set, &actual) != 0 ||
            ReadRunFlags(*exp, setB, &stirring, &heating) != 0) {
            if (const CTickResult r = run.Recover(start); r != CTickResult::kDone)
                return Finish(run, r);
            continue;
        }
        // The displayed temperature comes from the experiment's filter, not the raw reading.
        const int shown = exp->FilterTemperature(actual, set, heating);
        if (!run.Post(WM_TEMP_DATA, static_cast<uintptr_t>(set), shown) ||
            !run.EndTick(t0, kTickMs)) {
            return CWorkerRun::kStoppedExit;
        }
    }
}

// The instrument counts down by itself through a gap; setting the time again would start
// the countdown afresh, so nothing is sent again.
int MagTimerWorker(CMagExp* exp, bool setB) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->TimerRunRes, WM_TIMER_RUN_END);
    if (StartTimer(*exp, setB, exp->SetTime) != 0) return run.Fail();
    run.MarkStarted(*exp, exp->linkGraceMs);
    for (;;) {
        int32_t first = 0, second = 0;
        if (ReadTimerPair(*exp, setB, &first, &second) != 0) {
            // Recovery re-sends nothing and reports success, so the instrument's own countdown
            // goes on.
            if (const CTickResult r = run.Recover([] { return 0; }); r != CTickResult::kDone)
                return Finish(run, r);
            continue;
        }
        if (!run.Post(WM_TIMER_DATA, static_cast<uintptr_t>(first), second) ||
            !run.Sleep(kTimerTickMs)) {
            return CWorkerRun::kStoppedExit;
        }
    }
}

}  // namespace

// Within 30 of the set speed, the display moves toward the set value by 1/16 of the gap. With set
// 500, actual 484 shows 500-(16>>4)=499 and actual 520 shows 500+(20>>4)=501. Outside that band,
// or when not stirring, the actual speed is shown.
int ShownSpeed(int set, int actual, bool stirring) {
    if (stirring && set - 30 < actual && actual < set) return set - ((set - actual) >> 4);
    if (stirring && set <= actual && actual < set + 30) return set + ((actual - set) >> 4);
    return actual;
}

// The C and B entry points differ only in the setB flag they pass on.
int MagSpeedWorkerC(CMagExp* exp) {
    return MagSpeedWorker(exp, false);
}
int MagSpeedWorkerB(CMagExp* exp) {
    return MagSpeedWorker(exp, true);
}
int MagTemWorkerC(CMagExp* exp) {
    return MagTemWorker(exp, false);
}
int MagTemWorkerB(CMagExp* exp) {
    return MagTemWorker(exp, true);
}
int MagTimerWorkerC(CMagExp* exp) {
    return MagTimerWorker(exp, false);
}
int MagTimerWorkerB(CMagExp* exp) {
    return MagTimerWorker(exp, true);
}

}  // namespace quorvel
