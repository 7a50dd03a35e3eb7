// The step-program worker of the magnetic stirrer.
#include <cstdlib>
#include <optional>

#include "device/mag_operations.h"
#include "device/wire_values.h"
#include "engine/experiment/mag_exp.h"
#include "engine/program/step_texts.h"
#include "engine/workers/mag_sample.h"
#include "engine/workers/mag_workers.h"
#include "engine/workers/program_pauses.h"
#include "engine/workers/program_phase.h"
#include "engine/workers/temperature_ramp.h"
#include "engine/workers/worker_messages.h"
#include "platform/clock.h"

namespace quorvel {

namespace {

// A ramp's set point goes out again once it has moved, but not more often than this.
constexpr int64_t kRampResendMs = 1000;

// A step program: set-up, run phase, switch-off and rest phase per cycle. A run phase may
// first ramp its set temperature and wait for the plate to reach it.
class CProgramRun {
public:
    CProgramRun(CMagExp& e, CWorkerRun& run)
        : e_(e), run_(run), read_(MagSampleReading(e, &plateTenths_)) {}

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
            if (const CTickResult r = PrepareRamp(step); r != CTickResult::kDone) return r;
            if (const CTickResult r = Command(SwitchOn()); r != CTickResult::kDone) return r;
            run_.MarkStarted(e_, e_.linkGraceMs);
            if (const CTickResult r = RunPhase(number, cycle, runTicks); r != CTickResult::kDone)
                return r;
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

    // The set point the cycle starts at: the step's temperature, or with a ramp the last
    // set point sent (the plate's temperature before the first one).
    CTickResult PrepareRamp(const MagStepPrm& step) {
        const int32_t target = TenthsOnWire(step.SetTem);
        setTenths_ = target;
        ramp_.reset();
        if (!e_.hasHeat || !(step.RampRate > 0.0f)) return CTickResult::kDone;
        if (lastSentTenths_ < 0) {
            int32_t set = 0;
            if (const CTickResult r = Command(ReadTempPair(e_, &set, &lastSentTenths_));
                r != CTickResult::kDone) {
                return r;
            }
        }
        if (lastSentTenths_ == target) return CTickResult::kDone;
        ramp_.emplace(lastSentTenths_, target, step.RampRate);
        setTenths_ = lastSentTenths_;
        return CTickResult::kDone;
    }

    // Ramp (its time counting unless the step waits), wait, then the rest of the run time.
    CTickResult RunPhase(int32_t number, int32_t cycle, int32_t runTicks) {
        const bool waits = e_.hasHeat && step_->WaitTemp;
        int64_t left = runTicks;
        if (ramp_) {
            const CProgPhase phase = waits ? CProgPhase::kRampHeld : CProgPhase::kRamp;
            if (const CTickResult r =
                    Ramp({number, cycle, phase, runTicks}, waits ? nullptr : &left);
                r != CTickResult::kDone) {
                return r;
            }
            if (left <= 0 && !waits) return CTickResult::kDone;
        }
        if (waits) {
            if (const CTickResult r = Wait({number, cycle, CProgPhase::kWait, runTicks});
                r != CTickResult::kDone) {
                return r;
            }
        }
        return Phase({number, cycle, CProgPhase::kRun, static_cast<int32_t>(left)});
    }

    // Moves the set point along the ramp until it is at the step's temperature, or, while
    // the run time counts (*left), until that is over.
    CTickResult Ramp(const CProgPosition& at, int64_t* left) {
        if (!Announce(at)) return CTickResult::kStopped;
        const int64_t startMs = MonotonicMs();
        int64_t sentMs = startMs;  // the start point went out with the switch-on
        for (;;) {
            const int64_t now = MonotonicMs();
            const int32_t point = ramp_->PointAt(now - startMs);
            if (point != setTenths_ && now - sentMs >= kRampResendMs) {
                setTenths_ = point;
                if (const CTickResult r = Command(SendSetPoint()); r != CTickResult::kDone)
                    return r;
                sentMs = now;
            }
            if (setTenths_ == ramp_->To() || (left != nullptr && *left <= 0))
                return CTickResult::kDone;
            int64_t took = 0;
            if (const CTickResult r = HoldTick(&took); r != CTickResult::kDone) return r;
            if (left != nullptr) *left -= took;
        }
    }

    // Samples until the plate is within the tolerance of the step's temperature, or the
    // longest wait is over.
    CTickResult Wait(const CProgPosition& at) {
        if (!Announce(at)) return CTickResult::kStopped;
        const int64_t until = MonotonicMs() + int64_t{e_.maxWaitSeconds.load()} * 1000;
        for (;;) {
            int64_t took = 0;
            if (const CTickResult r = HoldTick(&took); r != CTickResult::kDone) return r;
            if (std::abs(plateTenths_ - setTenths_) <= e_.waitToleranceTenths.load())
                return CTickResult::kDone;
            if (MonotonicMs() >= until) {
                return run_.Post(WM_PROG_HOLD, static_cast<uintptr_t>(plateTenths_), kHoldTimedOut)
                           ? CTickResult::kDone
                           : CTickResult::kStopped;
            }
        }
    }

    bool Announce(const CProgPosition& at) {
        return run_.Post(WM_PROG_POSITION, PositionWParam(at), PositionLParam(at));
    }

    // A sample, then the plate's temperature as read.
    CTickResult HoldTick(int64_t* took) {
        if (const CTickResult r = Tick(took); r != CTickResult::kDone) return r;
        return run_.Post(WM_PROG_HOLD, static_cast<uintptr_t>(plateTenths_), 0)
                   ? CTickResult::kDone
                   : CTickResult::kStopped;
    }

    CTickResult Tick(int64_t* took) {
        return TickThroughGaps(
            run_, read_, [this] { return Restore(); }, took);
    }

    // What the program holds the instrument at now, sent again after a gap.
    int Restore() { return heldOn_ ? SwitchOn() : SwitchOff(); }

    // A set-up command's result: a failure of the started program waits out the gap.
    CTickResult Command(int rc) {
        if (rc == 0) return CTickResult::kDone;
        return run_.Recover([this] { return Restore(); });
    }

    int SwitchOn() {
        if (e_.hasStir) {
            if (const int rc = StartStirring(e_, step_->SetSpeed); rc != 0) return rc;
        }
        if (!e_.hasHeat) return 0;
        // Without a ramp the step's own value goes out, as typed.
        const int rc = StartHeating(e_, ramp_ ? Degrees() : step_->SetTem);
        if (rc == 0) lastSentTenths_ = setTenths_;
        return rc;
    }

    int SendSetPoint() {
        const int rc = SetTemperature(e_, Degrees());
        if (rc == 0) lastSentTenths_ = setTenths_;
        return rc;
    }

    float Degrees() const { return static_cast<float>(setTenths_) / 10.0f; }

    // The heater goes off even when the motor would not: the first failure is reported.
    int SwitchOff() {
        const int motor = e_.hasStir ? StopStirring(e_) : 0;
        const int heater = e_.hasHeat ? StopHeating(e_) : 0;
        return motor != 0 ? motor : heater;
    }

    CTickResult Phase(const CProgPosition& at) {
        return RunProgramPhase(run_, at, [this](int64_t* took) { return Tick(took); });
    }

    CMagExp& e_;
    CWorkerRun& run_;
    int32_t plateTenths_ = 0;  // as the last sample read it
    const CReading read_;
    const MagStepPrm* step_ = nullptr;
    bool heldOn_ = false;          // in a run phase (motor and heater on), else off
    int32_t setTenths_ = 0;        // the set temperature the run phase holds now
    int32_t lastSentTenths_ = -1;  // the last one the instrument took; -1 none yet
    std::optional<CTemperatureRamp> ramp_;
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
