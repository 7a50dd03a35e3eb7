#pragma once

#include <cstdint>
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

private:
    void Progress();

    int64_t startMs_ = 0;
    int64_t seconds_ = 0;
};

}  // namespace quorvel::remote
