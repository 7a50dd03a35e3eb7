/*
 * Declares the magnetic stirrer's family as a CFamilyOf over CMagExp, keyed on the hasHeat member,
 * with CMagProgramRow program rows and the constant 7. It overrides the hooks for stopping and
 * switching off, recorded runs and CSV export, the program's cells, checks, saving and plan, and
 * storing a run's setting.
 */
#pragma once

#include "engine/experiment/mag_exp.h"
#include "engine/family/family_of.h"
#include "engine/program/program_rows.h"

namespace quorvel {

// The magnetic hot-plate stirrer: speed, heating with its modes, timer, recording and
// programs with cycles and rest phases.
class CMagFamily final : public CFamilyOf<CMagExp, &CMagExp::hasHeat, CMagProgramRow, 7> {
public:
    explicit CMagFamily(CMagExp& exp);

    // One static table shared by every instance; Info() returns it.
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
