#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/control/instrument_controller.h"
#include "remote/remote_error.h"
#include "remote/watchable.h"

namespace quorvel::remote {

// Where a remotely started program is, as its intermediate responses tell it.
struct CProgramProgress {
    int64_t step = 1;
    int64_t cycle = 1;
    std::string phase = "run";
    int64_t phaseLeftSeconds = 0;
    int64_t endUnixSeconds = 0;  // the predicted end, seconds since the epoch

    bool operator==(const CProgramProgress&) const = default;
};

enum class CExecutionStatus { kWaiting = 0, kRunning = 1, kSucceeded = 2, kFailed = 3 };

// One run as an observable command: its UUID, how far it is, and how it ended.
struct CExecutionState {
    std::string uuid;  // empty: no run of this kind was started remotely yet
    CExecutionStatus status = CExecutionStatus::kWaiting;
    int perMille = 0;
    int64_t remainingSeconds = 0;
    CProgramProgress at;  // programs only
    std::string outcome;  // succeeded: how it ended
    CRemoteError error;   // failed: stopped, cancelled, or the instrument failed

    bool Finished() const {
        return status == CExecutionStatus::kSucceeded || status == CExecutionStatus::kFailed;
    }
};

// How a command of one feature ends: its outcome when the run ends by itself, and its
// errors when stopped at the station or by a failure.
struct CExecutionEnding {
    std::string_view feature;
    const char* outcome;
    const char* stoppedError;
    int stoppedText;
    const char* failedError;
};

// Follows a run a client started, on the controller's owner thread, from its controller's
// events: a stop at the station ends it with the command's stopped error, a stop the client
// asked for by cancelling with its Cancelled error.
class CRunExecution : public CControllerObserver, public CWatchable<CExecutionState> {
public:
    CRunExecution(const CInstrumentController& controller, CRunKind kind, CExecutionEnding ending)
        : controller_(controller), kind_(kind), ending_(ending) {}

    CRunKind Kind() const { return kind_; }
    // Owner thread: the run goes on and its UUID.
    bool Running() const { return following_; }
    const std::string& Uuid() const { return uuid_; }
    // Owner thread: the stop that follows is a cancel (or, off, it did not happen).
    void Cancelling(bool on) { cancelling_ = on; }
    // Owner thread: the stop that follows ends the run as run out, not as stopped.
    void RanOut() { ranOut_ = true; }

    void OnRunStep(CRunKind kind, CRunStep step) override;

protected:
    // The run started (owner thread): a new execution of that UUID runs.
    void Start(const std::string& uuid);

    const CInstrumentController& controller_;

private:
    // The error of a run that did not run to its end.
    CRemoteError ErrorOfEnd(CRunKind kind, CRunStep step) const;

    const CRunKind kind_;
    const CExecutionEnding ending_;
    bool following_ = false;
    bool cancelling_ = false;
    bool ranOut_ = false;
    std::string uuid_;
};

}  // namespace quorvel::remote
