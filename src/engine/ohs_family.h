/*
 * Declares the overhead-stirrer family, a final CInstrumentFamily bound to one COhSExp. Its
 * overrides cover runs, the channel, per-kind workers and stop commands, recorded samples with CSV
 * export, and step programs. They are all answered for that single experiment object.
 */
#pragma once

#include "engine/instrument_family.h"

namespace quorvel {

class COhSExp;

// The overhead stirrer: speed with its levels, the auxiliary reading, timer, recording
// and programs of one run phase a step.
class COhsFamily final : public CInstrumentFamily {
public:
    // Only a reference is kept, so the COhSExp must outlive this family object.
    explicit COhsFamily(COhSExp& exp) : exp_(exp) {}

    // The shared description of the family, which Info() returns for every instance.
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

    // Returns the worker to run for the given kind as a callable that yields an int result.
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

    // Gives direct access to the bound experiment, for code that needs stirrer-specific members.
    COhSExp& Exp() { return exp_; }
    const COhSExp& Exp() const { return exp_; }

private:
    COhSExp& exp_;
};

}  // namespace quorvel
