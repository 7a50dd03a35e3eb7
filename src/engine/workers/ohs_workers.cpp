// The polling workers of the overhead stirrer: speed, auxiliary reading, timer and
// recording.
#include "engine/workers/ohs_workers.h"

#include "device/ohs_operations.h"
#include "device/wire_values.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/workers/ohs_sample.h"
#include "engine/workers/polling_worker.h"
#include "engine/workers/worker_messages.h"

namespace quorvel {

namespace {

constexpr int kFastTicks = 11;  // the motor settles in its first seconds; then poll less
constexpr int kFastTickMs = 1000;
constexpr int kSlowTickMs = 2600;
constexpr int kAuxTickMs = 1600;
constexpr int kTimerTickMs = 2000;
constexpr int kRecordTickMs = 1000;

int SpeedWorker(COhSExp* exp) {
    if (exp == nullptr) return 1;
    CPollingPlan plan(WM_SPEED_RUN_END, WM_SPEED_DATA);
    plan.start = [exp] { return StartOhsStirring(*exp, exp->SetSpeed, exp->SetLevel); };
    plan.read = [exp](uintptr_t* wParam, intptr_t* lParam) {
        int32_t set = 0, actual = 0;
        if (const int rc = ReadOhsSpeedPair(*exp, &set, &actual); rc != 0) return rc;
        *wParam = static_cast<uintptr_t>(set);
        *lParam = actual;
        return ReadOhsStatus(*exp);
    };
    plan.periodMs = [](int tick) { return tick <= kFastTicks ? kFastTickMs : kSlowTickMs; };
    return RunPollingWorker(*exp, *exp, exp->SpeedRunRes, plan);
}

// Setting the time is what starts the instrument's countdown, which goes on by itself
// through a gap: nothing is sent again. The run completes when it has run out.
int TimerWorker(COhSExp* exp) {
    if (exp == nullptr) return 1;
    CPollingPlan plan(WM_TIMER_RUN_END, WM_TIMER_DATA);
    plan.start = [exp] { return SetOhsTime(*exp, TruncToWire(exp->SetTime)); };
    plan.restartAfterGap = false;
    plan.read = [exp](uintptr_t* wParam, intptr_t* lParam) {
        int32_t first = 0, second = 0;
        const int rc = ReadOhsTimerPair(*exp, &first, &second);
        *wParam = static_cast<uintptr_t>(first);
        *lParam = second;
        return rc;
    };
    plan.periodMs = [](int) { return kTimerTickMs; };
    plan.fromTickStart = false;
    plan.completes = [](uintptr_t, intptr_t remaining) { return remaining <= 0; };
    return RunPollingWorker(*exp, *exp, exp->TimerRunRes, plan);
}

int RecordWorker(COhSExp* exp) {
    if (exp == nullptr) return 1;
    if (exp->PanelWnd == nullptr) return kNoPanelExit;
    WriteStartStamp(*exp);
    CPollingPlan plan(WM_RECORD_END, WM_RECORD_DATA);
    plan.read = OhsSampleReading(*exp);
    plan.periodMs = [](int) { return kRecordTickMs; };
    return RunPollingWorker(*exp, *exp, exp->RecordRunRes, plan);
}

}  // namespace

int OhSAuxWorker(COhSExp* exp) {
    if (exp == nullptr) return 1;
    CPollingPlan plan(WM_TEMP_RUN_END, WM_TEMP_DATA);
    plan.read = [exp](uintptr_t* wParam, intptr_t* lParam) {
        int32_t state = 0, value = 0;
        if (const int rc = ReadOhsAux(*exp, &state, &value); rc != 0) return rc;
        *wParam = static_cast<uintptr_t>(state & 0xFF);
        *lParam = value;
        return 0;
    };
    plan.periodMs = [](int) { return kAuxTickMs; };
    return RunPollingWorker(*exp, *exp, exp->TemRunRes, plan);
}

// The device layer speaks the instrument's command set: both entry points of a kind share
// one body.
int OhSSpeedWorkerC(COhSExp* exp) {
    return SpeedWorker(exp);
}
int OhSSpeedWorkerB(COhSExp* exp) {
    return SpeedWorker(exp);
}
int OhSTimerWorkerC(COhSExp* exp) {
    return TimerWorker(exp);
}
int OhSTimerWorkerB(COhSExp* exp) {
    return TimerWorker(exp);
}
int OhSRecordWorkerC(COhSExp* exp) {
    return RecordWorker(exp);
}
int OhSRecordWorkerB(COhSExp* exp) {
    return RecordWorker(exp);
}

}  // namespace quorvel
