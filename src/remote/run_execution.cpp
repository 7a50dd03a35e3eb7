/*
 * Ends a remotely started run as succeeded or failed from the controller's run steps, publishing
 * each change of its state to watchers. Start arms it for one UUID, OnRunStep ends it once, and
 * ErrorOfEnd picks the error from the flags that Cancelling and RanOut set before the stop.
 */
#include "remote/run_execution.h"

#include "language/language_info.h"
#include "remote/feature_ids.h"

namespace quorvel::remote {

namespace {

constexpr int kTextCancelled = 420;

std::string Text(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}

}  // namespace

void CRunExecution::Start(const std::string& uuid) {
    // Resetting the flags keeps a cancel or run-out left from an earlier run from deciding this
    // one; the fresh state also drops the last outcome and error.
    following_ = true;
    cancelling_ = false;
    ranOut_ = false;
    uuid_ = uuid;
    Publish([&uuid](CExecutionState& s) {
        s = CExecutionState();
        s.uuid = uuid;
        s.status = CExecutionStatus::kRunning;
    });
}

// The end as the controller tells it: ran to its end (or stopped because it had), stopped
// (cancelled or by anyone at the station), or failed.
void CRunExecution::OnRunStep(CRunKind kind, CRunStep step) {
    if (!following_ || kind != kind_) return;
    if (step != CRunStep::kStopped && step != CRunStep::kEnded) return;
    // Cleared first, so a later stop or end event of the same run is ignored.
    following_ = false;
    // An end succeeds only with outcome 0; a stop succeeds only after RanOut, as CTimerExecution
    // calls it when the countdown is over.
    const bool completed = step == CRunStep::kEnded ? controller_.OutcomeOf(kind) == 0 : ranOut_;
    const CRemoteError error = completed ? CRemoteError{} : ErrorOfEnd(kind, step);
    cancelling_ = false;
    ranOut_ = false;
    Publish([&](CExecutionState& s) {
        s.status = completed ? CExecutionStatus::kSucceeded : CExecutionStatus::kFailed;
        if (completed) {
            s.perMille = 1000;
            s.remainingSeconds = 0;
            s.outcome = ending_.outcome;
        }
        s.error = error;
    });
}

CRemoteError CRunExecution::ErrorOfEnd(CRunKind kind, CRunStep step) const {
    // A cancel wins over a station stop; an end with a nonzero outcome falls through to the
    // failure error.
    if (step == CRunStep::kStopped && cancelling_)
        return DefinedError(ErrorId(ending_.feature, "Cancelled"), Text(kTextCancelled));
    if (step == CRunStep::kStopped)
        return DefinedError(ErrorId(ending_.feature, ending_.stoppedError),
                            Text(ending_.stoppedText));
    return DefinedError(ErrorId(ending_.feature, ending_.failedError),
                        Text(controller_.Info().TextsOf(kind).endedOnFailure));
}

}  // namespace quorvel::remote
