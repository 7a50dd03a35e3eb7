// The polling workers of the magnetic stirrer: speed, heating, timer and recording.
#include "engine/workers/mag_workers.h"

#include "device/mag_operations.h"
#include "engine/experiment/mag_exp.h"
#include "engine/workers/mag_sample.h"
#include "engine/workers/polling_worker.h"
#include "engine/workers/worker_messages.h"

namespace quorvel {

namespace {

constexpr int kTickMs = 1000;
// The timer polls every 2 s; the other magnetic workers poll every second.
constexpr int kTimerTickMs = 2000;

int EverySecond(int) {
    return kTickMs;
}

int SpeedWorker(CMagExp* exp) {
    if (exp == nullptr) return 1;
    CPollingPlan plan(WM_SPEED_RUN_END, WM_SPEED_DATA);
    // Start sends the experiment's stored set speed; after a gap, RunPollingWorker sends it again
    // because restartAfterGap stays true.
    plan.start = [exp] { return StartStirring(*exp, exp->SetSpeed); };
    plan.read = [exp](uintptr_t* wParam, intptr_t* lParam) {
        int32_t set = 0, actual = 0;
        bool stirring = false, heating = false;
        if (const int rc = ReadSpeedPair(*exp, &set, &actual); rc != 0) return rc;
        if (const int rc = ReadRunFlags(*exp, &stirring, &heating); rc != 0) return rc;
        *wParam = static_cast<uintptr_t>(set);
        *lParam = ShownSpeed(set, actual, stirring);
        return 0;
    };
    plan.periodMs = EverySecond;
    return RunPollingWorker(*exp, *exp, exp->SpeedRunRes, plan);
}

int TemWorker(CMagExp* exp) {
    if (exp == nullptr) return 1;
    CPollingPlan plan(WM_TEMP_RUN_END, WM_TEMP_DATA);
    plan.start = [exp] {
        // Heat mode is selected only on models that have one, and its failure returns that code
        // without starting the heating.
        if (exp->hasHeatMode) {
            if (const int rc = SelectHeatMode(*exp, exp->TemCtrlMode); rc != 0) return rc;
        }
        return StartHeating(*exp, exp->SetTem);
    };
    plan.read = [exp](uintptr_t* wParam, intptr_t* lParam) {
        int32_t set = 0, actual = 0;
        bool stirring = false, heating = false;
        if (const int rc = ReadTempPair(*exp, &set, &actual); rc != 0) return rc;
        if (const int rc = ReadRunFlags(*exp, &stirring, &heating); rc != 0) return rc;
        *wParam = static_cast<uintptr_t>(set);
        *lParam = exp->FilterTemperature(actual, set, heating);
        return 0;
    };
    plan.periodMs = EverySecond;
    return RunPollingWorker(*exp, *exp, exp->TemRunRes, plan);
}

// The instrument counts down by itself through a gap; setting the time again would start
// the countdown afresh, so nothing is sent again.
int TimerWorker(CMagExp* exp) {
    if (exp == nullptr) return 1;
    CPollingPlan plan(WM_TIMER_RUN_END, WM_TIMER_DATA);
    plan.start = [exp] { return StartTimer(*exp, exp->SetTime); };
    plan.restartAfterGap = false;
    plan.read = [exp](uintptr_t* wParam, intptr_t* lParam) {
        int32_t first = 0, second = 0;
        // Both values are written even when the read fails, but RunPollingWorker posts nothing on
        // a failed reading and goes into recovery instead.
        const int rc = ReadTimerPair(*exp, &first, &second);
        *wParam = static_cast<uintptr_t>(first);
        *lParam = second;
        return rc;
    };
    plan.periodMs = [](int) { return kTimerTickMs; };
    // A flat sleep after the post, so a tick lasts the read time plus 2 s rather than 2 s in all.
    plan.fromTickStart = false;
    return RunPollingWorker(*exp, *exp, exp->TimerRunRes, plan);
}

int RecordWorker(CMagExp* exp) {
    if (exp == nullptr) return 1;
    // Returns 2 before the start stamp is written, so a run with no panel leaves no stamp.
    if (exp->PanelWnd == nullptr) return kNoPanelExit;
    WriteStartStamp(*exp);
    CPollingPlan plan(WM_RECORD_END, WM_RECORD_DATA);
    // No start commands, so the first good reading is what marks the run started.
    plan.read = MagSampleReading(*exp);
    plan.periodMs = EverySecond;
    return RunPollingWorker(*exp, *exp, exp->RecordRunRes, plan);
}

}  // namespace

int ShownSpeed(int set, int actual, bool stirring) {
    // Within 30 rpm the gap to the set value shrinks to a sixteenth. For example, set 500 and
    // actual 480 gives 500 - (20 >> 4) = 499, and actual 520 gives 501. Actual 540, or any reading
    // while not stirring, is shown as read.
    if (stirring && set - 30 < actual && actual < set) return set - ((set - actual) >> 4);
    // At actual == set this branch gives set.
    if (stirring && set <= actual && actual < set + 30) return set + ((actual - set) >> 4);
    return actual;
}

// The device layer speaks the instrument's command set: both entry points of a kind share
// one body.
int MagSpeedWorkerC(CMagExp* exp) {
    return SpeedWorker(exp);
}
int MagSpeedWorkerB(CMagExp* exp) {
    return SpeedWorker(exp);
}
int MagTemWorkerC(CMagExp* exp) {
    return TemWorker(exp);
}
int MagTemWorkerB(CMagExp* exp) {
    return TemWorker(exp);
}
int MagTimerWorkerC(CMagExp* exp) {
    return TimerWorker(exp);
}
int MagTimerWorkerB(CMagExp* exp) {
    return TimerWorker(exp);
}
int MagRecordWorkerC(CMagExp* exp) {
    return RecordWorker(exp);
}
int MagRecordWorkerB(CMagExp* exp) {
    return RecordWorker(exp);
}

}  // namespace quorvel
