/*
 * Describes the magnetic family to the run coordination: its worker table, its texts and flags,
 * the stop command for each kind, and switching off after a program. It stores and checks the
 * operator's speed and heating values. Program rows pass through RowsOf into step managers.
 * Checking, saving and planning use temporary step managers, and only UseProgram writes the
 * experiment's own program.
 */
#include "engine/family/mag_family.h"

#include "device/mag_operations.h"
#include "engine/experiment/mag_exp.h"
#include "engine/journal/run_journal_facts.h"
#include "engine/workers/mag_workers.h"
#include "platform/number_text.h"

namespace quorvel {

namespace {

// The worker of each kind, C set and B set.
constexpr CWorkerTable<CMagExp> kWorkers = {{
    {MagSpeedWorkerC, MagSpeedWorkerB},
    {MagTemWorkerC, MagTemWorkerB},
    {MagTimerWorkerC, MagTimerWorkerB},
    {MagRecordWorkerC, MagRecordWorkerB},
    {MagProgWorkerC, MagProgWorkerB},
}};

}  // namespace

// Worker picks column 0 or 1 of each row by cmdSetB, so every row must list the C-set worker
// first.
CMagFamily::CMagFamily(CMagExp& exp) : CFamilyOf(exp, kWorkers) {}

// The function rows must keep the run-kind index order that TextsOf uses. Its second channel is
// temperature, and its timer run goes on until stopped.
const CFamilyInfo CMagFamily::kInfo = {
    CFamilyKind::kMagnetic,
    "magnetic",
    "Proc",
    "proc",
    true,
    false,
    {{
        {71, 72, 66, 68, 69, 70, 250},  // speed
        {73, 74, 90, 92, 84, 85, 251},  // heating
        {75, 76, 93, 95, 86, 87, 252},  // timer
        {77, 78, 81, 83, 79, 80, 253},  // recording
        {52, 53, 96, 98, 88, 89, 254},  // program
    }},
};

// Recording and program stops send no command and report 0.
int CMagFamily::StopCommand(CRunKind kind) {
    switch (kind) {
        case CRunKind::kSpeed:
            return StopStirring(exp_);
        case CRunKind::kTemp:
            return StopHeating(exp_);
        case CRunKind::kTimer:
            return StopTimer(exp_);
        default:
            return 0;
    }
}

CSwitchOff CMagFamily::SwitchOff() {
    // Only a 0 result counts as off, and any other result leaves the part possibly on.
    const auto stateAfter = [](int rc) {
        return rc == 0 ? CPartState::kOff : CPartState::kMayBeOn;
    };
    CSwitchOff off;
    // A part is commanded only when the model has it, and a missing part stays kAbsent. The heater
    // is tried whatever the motor's result was.
    if (exp_.hasStir) off.motor = stateAfter(StopStirring(exp_));
    if (exp_.hasHeat) off.heater = stateAfter(StopHeating(exp_));
    return off;
}

// The samples and the filter are reset before the journal begins, so the new run starts from an
// empty log.
void CMagFamily::BeginRecordedRun(CRunKind kind) {
    exp_.ClearRunData();
    exp_.filter.Restart();
    BeginMagJournal(exp_, kind);
}

int CMagFamily::ExportCsv(const std::string& path) const {
    return exp_.ExportCsv(path);
}

// Only speed and heating store values here. Other kinds leave check at 0, and StoreRequest then
// clears the complaint.
int CMagFamily::StoreSetting(CRunKind kind, const CRunRequest& request, std::string* complaint) {
    int check = 0;
    switch (kind) {
        case CRunKind::kSpeed:
            exp_.SetSpeedText = request.speed;
            // The text is kept as typed next to its number, and CheckSpeed judges both.
            exp_.SetSpeed = LeadingInteger(exp_.SetSpeedText);
            check = exp_.CheckSpeed();
            *complaint = exp_.GetSpeedErr();
            break;
        case CRunKind::kTemp:
            exp_.TemCtrlMode = request.heatMode;
            exp_.SetTemText = request.temp;
            // The heat mode is stored before the check, because CheckTemp takes TemCtrlMode
            // together with the text and value.
            exp_.SetTem = static_cast<float>(LeadingDecimal(exp_.SetTemText));
            check = exp_.CheckTemp();
            *complaint = exp_.GetTemErr();
            break;
        default:
            break;
    }
    return check;
}

int CMagFamily::CheckProgram(const CProgramCells& cells, std::string* complaint) const {
    // Any nonzero result from the row check becomes -1, and the complaint stays as written.
    return CheckMagProgramRows(RowsOf(cells), exp_, complaint) == 0 ? 0 : -1;
}

void CMagFamily::UseProgram(const CProgramCells& cells) {
    MagRowsToProgram(RowsOf(cells), &exp_);
    exp_.CheckProgram();
}

int CMagFamily::SaveProgram(const CProgramCells& cells, const std::string& path) const {
    // A local step manager gets the rows, so saving never changes the program that exp_'s worker
    // may be walking.
    CMagStepMng program;
    MagRowsToProgram(RowsOf(cells), &program);
    return program.SaveProgram(path);
}

CProgramCells CMagFamily::ProgramCells() const {
    CProgramCells cells;
    // The cells follow the field order that RowsOf reads back into rows: run time, speed,
    // temperature, rest time, cycles, wait, ramp.
    for (const CMagProgramRow& r : MagProgramRows(exp_))
        cells.push_back({r.runTime, r.speed, r.temp, r.restTime, r.cycles, r.wait, r.ramp});
    return cells;
}

CProgramPlan CMagFamily::PlanOf(const CProgramCells& cells) const {
    CMagStepMng program;
    MagRowsToProgram(RowsOf(cells), &program);
    // The plan comes from a temporary program built from the rows, using the instrument's motor
    // and heater flags.
    return MagProgramPlan(program.StepList(), exp_.hasStir != 0, exp_.hasHeat != 0);
}

}  // namespace quorvel
