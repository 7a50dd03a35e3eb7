/*
 * Declares CMagFamily, the CInstrumentFamily implementation for the magnetic stirrer. It holds a
 * reference to one CMagExp and sends every interface call to it.
 */
#pragma once

#include "engine/instrument_family.h"

namespace quorvel {

class CMagExp;

// The magnetic hot-plate stirrer: speed, heating with its modes, timer, recording and
// programs with cycles and rest phases.
class CMagFamily final : public CInstrumentFamily {
public:
    // Only a reference is kept, so exp must outlive the family and any worker it hands out.
    explicit CMagFamily(CMagExp& exp) : exp_(exp) {}

    // One static description is shared by every instance and returned by Info.
    static const CFamilyInfo kInfo;

    const CFamilyInfo& Info() const override { return kInfo; }
    CExpRuns& Runs() override;
    const CExpRuns& Runs() const override;
    CFrameComProc& Channel() override;
    const CFrameComProc& Channel() const override;

    int ModelIndex() const override;
    std::string ModelName() const override;
    void ApplyModel(int index) override;
    bool Has(CRunKind kind) const override;

    // Chooses the C- or B-set worker from the experiment's cmdSetB each time it is called.
    std::function<int()> Worker(CRunKind kind) override;
    int StopCommand(CRunKind kind) override;
    CSwitchOff SwitchOff() override;

    void BeginRecordedRun(CRunKind kind) override;
    void StoreSample(const CRunSample& sample) override;
    size_t SampleCount() const override;
    int ExportCsv(const std::string& path) const override;

    int StoreRequest(CRunKind kind, const CRunRequest& request, std::string* complaint) override;

    int CheckProgram(const CProgramCells& cells, std::string* complaint) const override;
    void UseProgram(const CProgramCells& cells) override;
    int SaveProgram(const CProgramCells& cells, const std::string& path) const override;
    int OpenProgram(const std::string& path) override;
    CProgramCells ProgramCells() const override;
    CProgramPlan PlanOf(const CProgramCells& cells) const override;

    // Gives callers direct access to the same experiment that the interface methods change.
    CMagExp& Exp() { return exp_; }
    const CMagExp& Exp() const { return exp_; }

private:
    // Non-owning; the family never copies the experiment.
    CMagExp& exp_;
};

}  // namespace quorvel
