#include "remote/program_execution.h"

#include <algorithm>
#include <ctime>

#include "language/language_info.h"
#include "platform/clock.h"
#include "remote/feature_ids.h"

namespace quorvel::remote {

namespace {

constexpr int kTextProgramStopped = 411;

std::string Text(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}

}  // namespace

void CProgramExecution::Begin(const std::string& uuid) {
    following_ = true;
    Publish([&uuid](CExecutionState& s) {
        s = CExecutionState();
        s.uuid = uuid;
        s.status = CExecutionStatus::kRunning;
    });
    Progress();
}

void CProgramExecution::Progress() {
    const CProgramClock& clock = controller_.Clock();
    const int64_t now = MonotonicMs();
    const int64_t leftMs = std::max<int64_t>(0, clock.EndMs() - now);
    Publish([&](CExecutionState& s) {
        s.perMille = clock.PerMille(now);
        s.remainingSeconds = (leftMs + 999) / 1000;
        const CProgPosition& at = clock.Position();
        s.at.step = std::max(1, at.step);
        s.at.cycle = std::max(1, at.cycle);
        s.at.phase = at.phase == CProgPhase::kRest ? "rest" : "run";
        s.at.phaseLeftSeconds = (std::max<int64_t>(0, clock.PhaseLeftMsAt(now)) + 999) / 1000;
        s.at.endUnixSeconds = static_cast<int64_t>(std::time(nullptr)) + s.remainingSeconds;
    });
}

void CProgramExecution::OnProgramPosition(const CProgPosition& /*at*/) {
    if (following_) Progress();
}

void CProgramExecution::OnSample(const CRunSample& /*sample*/) {
    if (following_) Progress();
}

// The end as the controller tells it: completed, stopped (by anyone), or failed.
void CProgramExecution::OnRunStep(CRunKind kind, CRunStep step) {
    if (!following_ || kind != CRunKind::kProgram) return;
    if (step != CRunStep::kStopped && step != CRunStep::kEnded) return;
    following_ = false;
    const bool completed = step == CRunStep::kEnded && controller_.OutcomeOf(kind) == 0;
    CRemoteError error;
    if (step == CRunStep::kStopped) {
        error =
            DefinedError(ErrorId(kStepProgramFeature, "ProgramStopped"), Text(kTextProgramStopped));
    } else if (!completed) {
        error = DefinedError(ErrorId(kStepProgramFeature, "ProgramFailed"),
                             Text(controller_.Info().TextsOf(kind).endedOnFailure));
    }
    Publish([&](CExecutionState& s) {
        s.status = completed ? CExecutionStatus::kSucceeded : CExecutionStatus::kFailed;
        if (completed) {
            s.perMille = 1000;
            s.remainingSeconds = 0;
            s.outcome = "completed";
        }
        s.error = error;
    });
}

}  // namespace quorvel::remote
