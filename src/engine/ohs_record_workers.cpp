// The recording and step-program workers of the overhead stirrer.
#include "device/ohs_commands.h"
#include "engine/ohs_exp.h"
#include "engine/ohs_workers.h"
#include "engine/step_texts.h"
#include "engine/worker_messages.h"
#include "engine/worker_run.h"
#include "platform/clock.h"
#include "platform/local_time.h"

namespace quorvel {

namespace {

constexpr int kNoPanel = 2;
constexpr int kTickMs = 1000;
constexpr int kMotorStopMs = 1000;
constexpr int kBetweenStepsC = 500;
constexpr int kBetweenStepsB = 2000;

// One combined sample of the channels the model has; absent ones are 0.
int ReadSample(COhSExp& e, bool setB, uint32_t* wParam, uint32_t* lParam) {
    COhsReply reply;
    *wParam = *lParam = 0;
    if (e.hasStir) {
        if (setB) {
            if (const int rc = e.TransactOhsB(OHS_B_READ_VALUES, 0, 0, &reply); rc != 0) return rc;
            *wParam = PackHalves(reply.values.setSpeed, reply.values.actualSpeed);
        } else {
            if (const int rc = e.TransactOhsC(OHS_C_READ_SPEED, 0, 0, &reply); rc != 0) return rc;
            *wParam = PackHalves(reply.pair.setValue, reply.pair.actualValue);
        }
    }
    if (!setB && e.hasAux) {
        if (const int rc = e.TransactOhsC(OHS_C_READ_AUX, 0, 0, &reply); rc != 0) return rc;
        *lParam = PackHalves(reply.aux.auxState, reply.aux.auxValue);
    }
    return 0;
}

CTickResult SampleTick(COhSExp& e, bool setB, CWorkerRun& run) {
    const int64_t t0 = MonotonicMs();
    uint32_t wParam = 0, lParam = 0;
    if (ReadSample(e, setB, &wParam, &lParam) != 0) return FailureOf(run);
    return run.Post(WM_RECORD_DATA, wParam, lParam) && run.EndTick(t0, kTickMs)
               ? CTickResult::kDone
               : CTickResult::kStopped;
}

CTickResult Phase(COhSExp& e, bool setB, CWorkerRun& run, int32_t ticks) {
    for (int32_t i = 0; i < ticks; ++i) {
        if (const CTickResult r = SampleTick(e, setB, run); r != CTickResult::kDone) return r;
    }
    return CTickResult::kDone;
}

int OhSRecordWorker(COhSExp* exp, bool setB) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->RecordRunRes, WM_RECORD_END);
    exp->SetStartStamp(FormatDateTime(LocalNow()));
    CTickResult result = CTickResult::kDone;
    while (result == CTickResult::kDone)
        result = SampleTick(*exp, setB, run);
    return Finish(run, result);
}

int SelectStepLevel(COhSExp& e, int32_t level) {
    if (e.hasLevel3) {
        if (level < 1 || level > 3) return -1;
        return e.TransactOhsC(OHS_C_SELECT_LEVEL, level, 1);
    }
    return e.hasLevel2 ? e.SelectLevel2(level) : 0;
}

// A C-set step: timer (given back only to level-3 steps), level, motor, run phase, stop.
CTickResult RunStepC(COhSExp& e, CWorkerRun& run, const OhSStepPrm& step, int32_t timer) {
    const int32_t ticks = WholeSeconds(step.RunTime);
    const int32_t time = e.hasLevel3 && step.SetLevel == 3 ? timer : 0;
    if (e.TransactOhsC(OHS_C_SET_TIME, time, 2) != 0 || SelectStepLevel(e, step.SetLevel) != 0) {
        return FailureOf(run);
    }
    if (e.hasStir && (e.TransactOhsC(OHS_C_SET_SPEED, step.SetSpeed, 2) != 0 ||
                      e.TransactOhsC(OHS_C_STIR_SWITCH, 1, 1) != 0)) {
        return FailureOf(run);
    }
    if (const CTickResult r = Phase(e, false, run, ticks); r != CTickResult::kDone) return r;
    if (!e.hasStir) return CTickResult::kDone;
    if (e.TransactOhsC(OHS_C_STIR_SWITCH, 0, 1) != 0) return FailureOf(run);
    return run.Sleep(kMotorStopMs) ? CTickResult::kDone : CTickResult::kStopped;
}

CTickResult RunStepB(COhSExp& e, CWorkerRun& run, const OhSStepPrm& step) {
    const int32_t ticks = WholeSeconds(step.RunTime);
    if (e.hasStir && e.StartStirOhSB(step.SetSpeed) != 0) return FailureOf(run);
    if (const CTickResult r = Phase(e, true, run, ticks); r != CTickResult::kDone) return r;
    if (!e.hasStir) return CTickResult::kDone;
    if (e.StopStirOhSB() != 0) return FailureOf(run);
    return run.Sleep(kMotorStopMs) ? CTickResult::kDone : CTickResult::kStopped;
}

// Reads the instrument's timer setting, runs every step, and gives the setting back.
CTickResult RunProgram(COhSExp& e, bool setB, CWorkerRun& run) {
    int32_t timer = 0;
    COhsReply reply;
    if (setB ? e.ReadTimerOhSB(&timer, nullptr) != 0
             : e.TransactOhsC(OHS_C_READ_TIME, 0, 0, &reply) != 0) {
        return FailureOf(run);
    }
    if (!setB) timer = reply.pair.setValue;
    if (setB && e.TransactOhsB(OHS_B_SET_TIME, 0, 2) != 0) return FailureOf(run);
    const auto& steps = e.StepList();
    for (int i = 0; i < steps.Count(); ++i) {
        const CTickResult r =
            setB ? RunStepB(e, run, *steps.At(i)) : RunStepC(e, run, *steps.At(i), timer);
        if (r != CTickResult::kDone) return r;
        if (i + 1 < steps.Count() && !run.Sleep(setB ? kBetweenStepsB : kBetweenStepsC)) {
            return CTickResult::kStopped;
        }
    }
    const int given =
        setB ? e.TransactOhsB(OHS_B_SET_TIME, timer, 2) : e.TransactOhsC(OHS_C_SET_TIME, timer, 2);
    return given == 0 ? CTickResult::kDone : FailureOf(run);
}

int OhSProgWorker(COhSExp* exp, bool setB) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->ProgRunRes, WM_PROGRAM_END);
    exp->SetStartStamp(FormatDateTime(LocalNow()));
    return Finish(run, RunProgram(*exp, setB, run));
}

}  // namespace

int OhSRecordWorkerC(COhSExp* exp) {
    return OhSRecordWorker(exp, false);
}
int OhSRecordWorkerB(COhSExp* exp) {
    return OhSRecordWorker(exp, true);
}
int OhSProgWorkerC(COhSExp* exp) {
    return OhSProgWorker(exp, false);
}
int OhSProgWorkerB(COhSExp* exp) {
    return OhSProgWorker(exp, true);
}

}  // namespace quorvel
