#pragma once

#include "engine/experiment/ohs_exp.h"
#include "engine/family/family_of.h"
#include "engine/program/program_rows.h"

namespace quorvel {

// The overhead stirrer: speed with its levels, the auxiliary reading, timer, recording
// and programs of one run phase a step.
class COhsFamily final : public CFamilyOf<COhSExp, &COhSExp::hasAux, COhsProgramRow, 3> {
public:
    explicit COhsFamily(COhSExp& exp);

    static const CFamilyInfo kInfo;

    const CFamilyInfo& Info() const override { return kInfo; }
    int StopCommand(CRunKind kind) override;
    CSwitchOff SwitchOff() override;

    void BeginRecordedRun(CRunKind kind) override;
    int ExportCsv(const std::string& path) const override;

    int CheckProgram(const CProgramCells& cells, std::string* complaint) const override;
    void UseProgram(const CProgramCells& cells) override;
    int SaveProgram(const CProgramCells& cells, const std::string& path) const override;
    CProgramCells ProgramCells() const override;
    CProgramPlan PlanOf(const CProgramCells& cells) const override;

protected:
    int StoreSetting(CRunKind kind, const CRunRequest& request, std::string* complaint) override;
};

}  // namespace quorvel
