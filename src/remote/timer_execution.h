#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "remote/run_execution.h"

namespace quorvel::remote {

// The countdown a client started, with the time it has left by the station's clock (the
// instrument tells whole minutes only).
class CTimerExecution final : public CRunExecution {
public:
    explicit CTimerExecution(const CInstrumentController& controller);

    // The countdown of that many seconds started (owner thread).
    void Begin(const std::string& uuid, int64_t seconds);

    void OnReading(CRunKind kind, int32_t first, int32_t second) override;
    // Asks for the stop of a timer run that goes on after the instrument's countdown is
    // over (owner thread; it must not stop the run while it is being told of it).
    void StopWhenRunOut(std::function<void()> stop) { stop_ = std::move(stop); }

private:
    void Progress();

    int64_t startMs_ = 0;
    int64_t seconds_ = 0;
    std::function<void()> stop_;
    bool stopAsked_ = false;
};

}  // namespace quorvel::remote
