#pragma once

#include <string>

#include "remote/run_execution.h"

namespace quorvel::remote {

// The program a client started, with where it is: step, cycle, phase and predicted end.
class CProgramExecution final : public CRunExecution {
public:
    explicit CProgramExecution(const CInstrumentController& controller);

    // The program started (owner thread).
    void Begin(const std::string& uuid);

    void OnProgramPosition(const CProgPosition& at) override;
    void OnSample(const CRunSample& sample) override;

private:
    void Progress();
};

}  // namespace quorvel::remote
