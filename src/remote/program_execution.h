#pragma once

#include <cstdint>
#include <string>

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

// One program run as an observable command: its UUID, how far it is, and how it ended.
struct CExecutionState {
    std::string uuid;  // empty: no program was started remotely yet
    CExecutionStatus status = CExecutionStatus::kWaiting;
    int perMille = 0;
    int64_t remainingSeconds = 0;
    CProgramProgress at;
    std::string outcome;  // succeeded: "completed"
    CRemoteError error;   // failed: stopped, or the instrument failed

    bool Finished() const {
        return status == CExecutionStatus::kSucceeded || status == CExecutionStatus::kFailed;
    }
};

// Follows the program a client started, on the controller's owner thread, from its
// controller's events: a stop at the station ends it as a stop by the client does.
class CProgramExecution final : public CControllerObserver, public CWatchable<CExecutionState> {
public:
    explicit CProgramExecution(const CInstrumentController& controller) : controller_(controller) {}

    // The program started (owner thread).
    void Begin(const std::string& uuid);

    void OnRunStep(CRunKind kind, CRunStep step) override;
    void OnProgramPosition(const CProgPosition& at) override;
    void OnSample(const CRunSample& sample) override;

private:
    void Progress();

    const CInstrumentController& controller_;
    bool following_ = false;
};

}  // namespace quorvel::remote
