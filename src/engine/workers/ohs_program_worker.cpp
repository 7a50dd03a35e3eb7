// The step-program worker of the overhead stirrer.
#include "device/ohs_operations.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/program/step_texts.h"
#include "engine/workers/ohs_sample.h"
#include "engine/workers/ohs_workers.h"
#include "engine/workers/program_pauses.h"
#include "engine/workers/program_phase.h"
#include "engine/workers/worker_messages.h"

namespace quorvel {

namespace {

// A step program: per step the set-up (C set: timer, level, motor; B set: motor), the
// run phase and the motor stop. The instrument's timer setting is read first and given
// back at the end (C set: level-3 steps get it too).
class COhsProgramRun {
public:
    COhsProgramRun(COhSExp& e, CWorkerRun& run) : e_(e), run_(run), read_(OhsSampleReading(e)) {}

    CTickResult Run() {
        if (ReadOhsTimerSetting(e_, &timer_) != 0) return FailureOf(run_);
        if (e_.cmdSetB && SetOhsTime(e_, 0) != 0) return FailureOf(run_);
        const auto& steps = e_.StepList();
        for (int i = 0; i < steps.Count(); ++i) {
            if (const CTickResult r = RunStep(*steps.At(i), i + 1); r != CTickResult::kDone)
                return r;
            if (i + 1 < steps.Count() &&
                !run_.Sleep(e_.cmdSetB ? kOhsBetweenStepsBMs : kOhsBetweenStepsCMs)) {
                return CTickResult::kStopped;
            }
        }
        const auto giveBack = [this] { return SetOhsTime(e_, timer_); };
        return Command(giveBack(), giveBack);
    }

private:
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
        if (const CTickResult r = Command(StopOhsStirring(e_)); r != CTickResult::kDone) return r;
        return run_.Sleep(kOhsMotorStopMs) ? CTickResult::kDone : CTickResult::kStopped;
    }

    int SetUp(const OhSStepPrm& step) {
        return StartOhsStep(e_, step.SetSpeed, step.SetLevel, timer_);
    }

    // What the program holds the instrument at now, sent again after a gap.
    int Restore() { return heldOn_ ? SetUp(*step_) : (e_.hasStir ? StopOhsStirring(e_) : 0); }

    // A command's result: a failure of the started program waits out the gap and then
    // sends again (by default what the program holds the instrument at).
    CTickResult Command(int rc, const std::function<int()>& again = {}) {
        if (rc == 0) return CTickResult::kDone;
        return run_.Recover(again ? again : [this] { return Restore(); });
    }

    CTickResult Phase(const CProgPosition& at) {
        return RunProgramPhase(run_, at, [this](int64_t* took) {
            return TickThroughGaps(
                run_, read_, [this] { return Restore(); }, took);
        });
    }

    COhSExp& e_;
    CWorkerRun& run_;
    const CReading read_;
    int32_t timer_ = 0;
    const OhSStepPrm* step_ = nullptr;
    bool heldOn_ = false;  // in a run phase (motor on), else off
};

int ProgWorker(COhSExp* exp) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanelExit;
    CWorkerRun run(*panel, exp->ProgRunRes, WM_PROGRAM_END);
    WriteStartStamp(*exp);
    return Finish(run, COhsProgramRun(*exp, run).Run());
}

}  // namespace

int OhSProgWorkerC(COhSExp* exp) {
    return ProgWorker(exp);
}
int OhSProgWorkerB(COhSExp* exp) {
    return ProgWorker(exp);
}

}  // namespace quorvel
