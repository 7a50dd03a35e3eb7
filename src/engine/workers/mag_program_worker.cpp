// The step-program worker of the magnetic stirrer.
#include "device/mag_operations.h"
#include "engine/experiment/mag_exp.h"
#include "engine/program/step_texts.h"
#include "engine/workers/mag_sample.h"
#include "engine/workers/mag_workers.h"
#include "engine/workers/program_pauses.h"
#include "engine/workers/program_phase.h"
#include "engine/workers/worker_messages.h"

namespace quorvel {

namespace {

// A step program: set-up, run phase, switch-off and rest phase per cycle.
class CProgramRun {
public:
    CProgramRun(CMagExp& e, CWorkerRun& run) : e_(e), run_(run), read_(MagSampleReading(e)) {}

    CTickResult Run() {
        const auto& steps = e_.StepList();
        for (int i = 0; i < steps.Count(); ++i) {
            if (const CTickResult r = RunStep(*steps.At(i), i + 1); r != CTickResult::kDone)
                return r;
            if (i + 1 < steps.Count() && !run_.Sleep(kMagBetweenStepsMs))
                return CTickResult::kStopped;
        }
        return CTickResult::kDone;
    }

private:
    CTickResult RunStep(const MagStepPrm& step, int32_t number) {
        const int32_t runTicks = WholeSeconds(step.RunTime);
        const int32_t restTicks = WholeSeconds(step.RestTime);
        for (int32_t cycle = 1; cycle <= step.Cycles; ++cycle) {
            step_ = &step;
            heldOn_ = true;
            if (const CTickResult r = Command(SwitchOn(step)); r != CTickResult::kDone) return r;
            run_.MarkStarted(e_, e_.linkGraceMs);
            if (const CTickResult r = Phase({number, cycle, CProgPhase::kRun, runTicks});
                r != CTickResult::kDone) {
                return r;
            }
            heldOn_ = false;
            if (const CTickResult r = Command(SwitchOff()); r != CTickResult::kDone) return r;
            if (const CTickResult r = Phase({number, cycle, CProgPhase::kRest, restTicks});
                r != CTickResult::kDone) {
                return r;
            }
            if (e_.hasStir && !run_.Sleep(kMagCoolDownMs)) return CTickResult::kStopped;
        }
        return CTickResult::kDone;
    }

    // What the program holds the instrument at now, sent again after a gap.
    int Restore() { return heldOn_ ? SwitchOn(*step_) : SwitchOff(); }

    // A set-up command's result: a failure of the started program waits out the gap.
    CTickResult Command(int rc) {
        if (rc == 0) return CTickResult::kDone;
        return run_.Recover([this] { return Restore(); });
    }

    int SwitchOn(const MagStepPrm& step) {
        if (e_.hasStir) {
            if (const int rc = StartStirring(e_, step.SetSpeed); rc != 0) return rc;
        }
        return e_.hasHeat ? StartHeating(e_, step.SetTem) : 0;
    }

    // The heater goes off even when the motor would not: the first failure is reported.
    int SwitchOff() {
        const int motor = e_.hasStir ? StopStirring(e_) : 0;
        const int heater = e_.hasHeat ? StopHeating(e_) : 0;
        return motor != 0 ? motor : heater;
    }

    CTickResult Phase(const CProgPosition& at) {
        return RunProgramPhase(run_, at, [this](int64_t* took) {
            return TickThroughGaps(
                run_, read_, [this] { return Restore(); }, took);
        });
    }

    CMagExp& e_;
    CWorkerRun& run_;
    const CReading read_;
    const MagStepPrm* step_ = nullptr;
    bool heldOn_ = false;  // in a run phase (motor and heater on), else off
};

int ProgWorker(CMagExp* exp) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanelExit;
    CWorkerRun run(*panel, exp->ProgRunRes, WM_PROGRAM_END);
    WriteStartStamp(*exp);
    return Finish(run, CProgramRun(*exp, run).Run());
}

}  // namespace

int MagProgWorkerC(CMagExp* exp) {
    return ProgWorker(exp);
}
int MagProgWorkerB(CMagExp* exp) {
    return ProgWorker(exp);
}

}  // namespace quorvel
