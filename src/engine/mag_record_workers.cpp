// The recording and step-program workers of the magnetic stirrer: both post combined
// samples once a second.
#include <algorithm>
#include <functional>

#include "engine/mag_commands_ops.h"
#include "engine/mag_exp.h"
#include "engine/mag_workers.h"
#include "engine/program_pauses.h"
#include "engine/program_phase.h"
#include "engine/step_texts.h"
#include "engine/worker_messages.h"
#include "engine/worker_run.h"
#include "platform/clock.h"
#include "platform/local_time.h"

namespace quorvel {

namespace {

constexpr int kTickMs = 1000;
constexpr int kNoPanel = 2;

// The values of the last sample; shown values stay as they were when a channel is absent.
struct CSample {
    int32_t setSpeed = 0;
    int32_t shownSpeed = 0;
    int32_t setTemp = 0;
    int32_t shownTemp = 0;
};

int ReadSample(CMagExp& e, bool setB, CSample* s) {
    int32_t actualSpeed = 0, actualTemp = 0;
    if (e.hasStir) {
        if (const int rc = ReadSpeedPair(e, setB, &s->setSpeed, &actualSpeed); rc != 0) return rc;
    }
    if (e.hasHeat) {
        if (const int rc = ReadTempPair(e, setB, &s->setTemp, &actualTemp); rc != 0) return rc;
    }
    bool stirring = false, heating = false;
    if (const int rc = ReadRunFlags(e, setB, &stirring, &heating); rc != 0) return rc;
    if (e.hasStir) s->shownSpeed = ShownSpeed(s->setSpeed, actualSpeed, stirring);
    if (e.hasHeat) s->shownTemp = e.FilterTemperature(actualTemp, s->setTemp, heating);
    return 0;
}

// One sample: read, post, sleep out the second. A failed reading posts nothing.
CTickResult SampleTick(CMagExp& e, bool setB, CWorkerRun& run, CSample* sample) {
    const int64_t t0 = MonotonicMs();
    if (ReadSample(e, setB, sample) != 0) return FailureOf(run);
    const bool posted = run.Post(WM_RECORD_DATA, PackHalves(sample->setSpeed, sample->shownSpeed),
                                 PackHalves(sample->setTemp, sample->shownTemp));
    return posted && run.EndTick(t0, kTickMs) ? CTickResult::kDone : CTickResult::kStopped;
}

// A tick, and through a gap of the started run the retries until the instrument answers
// and got restore(). *ticks: 1, or the whole seconds that a tick with a gap took.
CTickResult TickThroughGaps(CMagExp& e, bool setB, CWorkerRun& run, CSample* sample,
                            const std::function<int()>& restore, int64_t* ticks) {
    const int64_t t0 = MonotonicMs();
    *ticks = 1;
    const CTickResult r = SampleTick(e, setB, run, sample);
    if (r != CTickResult::kFailed) return r;
    const CTickResult recovered = run.Recover(restore);
    *ticks = std::max<int64_t>(1, (MonotonicMs() - t0) / kTickMs);
    return recovered;
}

void WriteStartStamp(CMagExp& e) {
    e.SetStartStamp(FormatDateTime(LocalNow()));
}

int MagRecordWorker(CMagExp* exp, bool setB) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->RecordRunRes, WM_RECORD_END);
    WriteStartStamp(*exp);
    CSample sample;
    // The first sample shows that the instrument is there; gaps after it are waited out.
    CTickResult result = SampleTick(*exp, setB, run, &sample);
    run.MarkStarted(*exp, exp->linkGraceMs);
    int64_t ticks = 0;
    while (result == CTickResult::kDone)
        result = TickThroughGaps(
            *exp, setB, run, &sample, [] { return 0; }, &ticks);
    return Finish(run, result);
}

// A step program: set-up, run phase, switch-off and rest phase per cycle.
class CProgramRun {
public:
    CProgramRun(CMagExp& e, bool setB, CWorkerRun& run) : e_(e), setB_(setB), run_(run) {}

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
            if (const int rc = StartStirring(e_, setB_, step.SetSpeed); rc != 0) return rc;
        }
        return e_.hasHeat ? StartHeating(e_, setB_, step.SetTem) : 0;
    }

    // The heater goes off even when the motor would not: the first failure is reported.
    int SwitchOff() {
        const int motor = e_.hasStir ? StopStirring(e_, setB_) : 0;
        const int heater = e_.hasHeat ? StopHeating(e_, setB_) : 0;
        return motor != 0 ? motor : heater;
    }

    CTickResult Phase(const CProgPosition& at) {
        return RunProgramPhase(run_, at, [this](int64_t* took) {
            return TickThroughGaps(
                e_, setB_, run_, &sample_, [this] { return Restore(); }, took);
        });
    }

    CMagExp& e_;
    const bool setB_;
    CWorkerRun& run_;
    CSample sample_;
    const MagStepPrm* step_ = nullptr;
    bool heldOn_ = false;  // in a run phase (motor and heater on), else off
};

int MagProgWorker(CMagExp* exp, bool setB) {
    if (exp == nullptr) return 1;
    CMessageTarget* const panel = exp->PanelWnd;
    if (panel == nullptr) return kNoPanel;
    CWorkerRun run(*panel, exp->ProgRunRes, WM_PROGRAM_END);
    WriteStartStamp(*exp);
    return Finish(run, CProgramRun(*exp, setB, run).Run());
}

}  // namespace

int MagRecordWorkerC(CMagExp* exp) {
    return MagRecordWorker(exp, false);
}
int MagRecordWorkerB(CMagExp* exp) {
    return MagRecordWorker(exp, true);
}
int MagProgWorkerC(CMagExp* exp) {
    return MagProgWorker(exp, false);
}
int MagProgWorkerB(CMagExp* exp) {
    return MagProgWorker(exp, true);
}

}  // namespace quorvel
