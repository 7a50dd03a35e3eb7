// The recording and step-program workers of the overhead stirrer.
#include <algorithm>
#include <functional>

#include "device/ohs_commands.h"
#include "engine/ohs_exp.h"
#include "engine/ohs_workers.h"
#include "engine/program_pauses.h"
#include "engine/program_phase.h"
#include "engine/step_texts.h"
#include "engine/worker_messages.h"
#include "engine/worker_run.h"
#include "platform/clock.h"
#include "platform/local_time.h"

namespace quorvel {

namespace {

constexpr int kNoPanel = 2;
constexpr int kTickMs = 1000;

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

// A tick, and through a gap of the started run the retries until the instrument answers
// and got restore(). *ticks: 1, or the whole seconds that a tick with a gap took.
CTickResult TickThroughGaps(COhSExp& e, bool setB, CWorkerRun& run,
                            const std::function<int()>& restore, int64_t* ticks) {
    const int64_t t0 = MonotonicMs();
    *ticks = 1;
    const CTickResult r = SampleTick(e, setB, run);
    if (r != CTickResult::kFailed) return r;
    const CTickResult recovered = run.Recover(restore);
    *ticks = std::max<int64_t>(1, (MonotonicMs() - t0) / kTickMs);
    return recovered;
}

int OhSRecordWorker(COhSExp* exp, bool setB) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->RecordRunRes, WM_RECORD_END);
    exp->SetStartStamp(FormatDateTime(LocalNow()));
    // The first sample shows that the instrument is there; gaps after it are waited out.
    CTickResult result = SampleTick(*exp, setB, run);
    run.MarkStarted(*exp, exp->linkGraceMs);
    int64_t ticks = 0;
    while (result == CTickResult::kDone)
        result = TickThroughGaps(
            *exp, setB, run, [] { return 0; }, &ticks);
    return Finish(run, result);
}

int SelectStepLevel(COhSExp& e, int32_t level) {
    if (e.hasLevel3) {
        if (level < 1 || level > 3) return -1;
        return e.TransactOhsC(OHS_C_SELECT_LEVEL, level, 1);
    }
    return e.hasLevel2 ? e.SelectLevel2(level) : 0;
}

// A step program: per step the set-up (C set: timer, level, motor; B set: motor), the
// run phase and the motor stop. The instrument's timer setting is read first and given
// back at the end (C set: level-3 steps get it too).
class COhsProgramRun {
public:
    COhsProgramRun(COhSExp& e, bool setB, CWorkerRun& run) : e_(e), setB_(setB), run_(run) {}

    CTickResult Run() {
        if (ReadTimerSetting() != 0) return FailureOf(run_);
        if (setB_ && e_.TransactOhsB(OHS_B_SET_TIME, 0, 2) != 0) return FailureOf(run_);
        const auto& steps = e_.StepList();
        for (int i = 0; i < steps.Count(); ++i) {
            if (const CTickResult r = RunStep(*steps.At(i), i + 1); r != CTickResult::kDone)
                return r;
            if (i + 1 < steps.Count() &&
                !run_.Sleep(setB_ ? kOhsBetweenStepsBMs : kOhsBetweenStepsCMs)) {
                return CTickResult::kStopped;
            }
        }
        const auto giveBack = [this] {
            return setB_ ? e_.TransactOhsB(OHS_B_SET_TIME, timer_, 2)
                         : e_.TransactOhsC(OHS_C_SET_TIME, timer_, 2);
        };
        return Command(giveBack(), giveBack);
    }

private:
    int ReadTimerSetting() {
        if (setB_) return e_.ReadTimerOhSB(&timer_, nullptr);
        COhsReply reply;
        const int rc = e_.TransactOhsC(OHS_C_READ_TIME, 0, 0, &reply);
        timer_ = reply.pair.setValue;
        return rc;
    }

    CTickResult RunStep(const OhSStepPrm& step, int32_t number) {
        step_ = &step;
        heldOn_ = true;
        if (const CTickResult r = Command(SetUp(step)); r != CTickResult::kDone) return r;
        run_.MarkStarted(e_, e_.linkGraceMs);
        if (const CTickResult r = Phase({number, 1, CProgPhase::kRun, WholeSeconds(step.RunTime)});
            r != CTickResult::kDone) {
            return r;
        }
        if (!e_.hasStir) return CTickResult::kDone;
        heldOn_ = false;
        if (const CTickResult r = Command(StopMotor()); r != CTickResult::kDone) return r;
        return run_.Sleep(kOhsMotorStopMs) ? CTickResult::kDone : CTickResult::kStopped;
    }

    int SetUp(const OhSStepPrm& step) {
        if (setB_) return e_.hasStir ? e_.StartStirOhSB(step.SetSpeed) : 0;
        const int32_t time = e_.hasLevel3 && step.SetLevel == 3 ? timer_ : 0;
        if (const int rc = e_.TransactOhsC(OHS_C_SET_TIME, time, 2); rc != 0) return rc;
        if (const int rc = SelectStepLevel(e_, step.SetLevel); rc != 0) return rc;
        if (!e_.hasStir) return 0;
        if (const int rc = e_.TransactOhsC(OHS_C_SET_SPEED, step.SetSpeed, 2); rc != 0) return rc;
        return e_.TransactOhsC(OHS_C_STIR_SWITCH, 1, 1);
    }

    int StopMotor() { return setB_ ? e_.StopStirOhSB() : e_.TransactOhsC(OHS_C_STIR_SWITCH, 0, 1); }

    // What the program holds the instrument at now, sent again after a gap.
    int Restore() { return heldOn_ ? SetUp(*step_) : (e_.hasStir ? StopMotor() : 0); }

    // A command's result: a failure of the started program waits out the gap and then
    // sends again (by default what the program holds the instrument at).
    CTickResult Command(int rc, const std::function<int()>& again = {}) {
        if (rc == 0) return CTickResult::kDone;
        return run_.Recover(again ? again : [this] { return Restore(); });
    }

    CTickResult Phase(const CProgPosition& at) {
        return RunProgramPhase(run_, at, [this](int64_t* took) {
            return TickThroughGaps(
                e_, setB_, run_, [this] { return Restore(); }, took);
        });
    }

    COhSExp& e_;
    const bool setB_;
    CWorkerRun& run_;
    int32_t timer_ = 0;
    const OhSStepPrm* step_ = nullptr;
    bool heldOn_ = false;  // in a run phase (motor on), else off
};

int OhSProgWorker(COhSExp* exp, bool setB) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->ProgRunRes, WM_PROGRAM_END);
    exp->SetStartStamp(FormatDateTime(LocalNow()));
    return Finish(run, COhsProgramRun(*exp, setB, run).Run());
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
