#include "engine/family/ohs_family.h"

#include "device/ohs_operations.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/journal/run_journal_facts.h"
#include "engine/workers/ohs_workers.h"
#include "platform/number_text.h"

namespace quorvel {

namespace {

// The worker of each kind, C set and B set; the auxiliary reading exists in the C set only.
constexpr CWorkerTable<COhSExp> kWorkers = {{
    {OhSSpeedWorkerC, OhSSpeedWorkerB},
    {OhSAuxWorker, OhSAuxWorker},
    {OhSTimerWorkerC, OhSTimerWorkerB},
    {OhSRecordWorkerC, OhSRecordWorkerB},
    {OhSProgWorkerC, OhSProgWorkerB},
}};

}  // namespace

COhsFamily::COhsFamily(COhSExp& exp) : CFamilyOf(exp, kWorkers) {}

// The auxiliary reading has texts of its own; the timer's normal end says the time ran out.
const CFamilyInfo COhsFamily::kInfo = {
    CFamilyKind::kOverhead,
    "overhead",
    "OhS",
    "proc_os",
    false,
    true,
    {{
        {168, 169, 66, 68, 69, 70, 250},      // speed
        {170, 171, 196, 197, 198, 199, 255},  // auxiliary reading
        {75, 76, 93, 95, 192, 87, 252},       // timer
        {77, 78, 81, 83, 79, 80, 253},        // recording
        {52, 53, 96, 98, 88, 89, 254},        // program
    }},
};

// A timer, reading or recording stop only ends the station's worker.
int COhsFamily::StopCommand(CRunKind kind) {
    return kind == CRunKind::kSpeed ? StopOhsStirring(exp_) : 0;
}

CSwitchOff COhsFamily::SwitchOff() {
    CSwitchOff off;
    if (exp_.hasStir)
        off.motor = StopOhsStirring(exp_) == 0 ? CPartState::kOff : CPartState::kMayBeOn;
    return off;
}

void COhsFamily::BeginRecordedRun(CRunKind kind) {
    exp_.ClearRunData();
    BeginOhsJournal(exp_, kind);
}

int COhsFamily::ExportCsv(const std::string& path) const {
    return exp_.ExportCsvOhS(path);
}

// Only stirring has values of its own.
int COhsFamily::StoreSetting(CRunKind kind, const CRunRequest& request, std::string* complaint) {
    if (kind != CRunKind::kSpeed) return 0;
    if (exp_.hasLevel3 || exp_.hasLevel2) exp_.SetLevel = request.level;
    exp_.SetSpeedText = request.speed;
    exp_.SetSpeed = LeadingInteger(exp_.SetSpeedText);
    const int check = exp_.CheckLevelAndSpeed();
    *complaint = exp_.GetSpeedErr();
    return check;
}

int COhsFamily::CheckProgram(const CProgramCells& cells, std::string* complaint) const {
    return CheckOhsProgramRows(RowsOf(cells), exp_, complaint) == 0 ? 0 : -1;
}

void COhsFamily::UseProgram(const CProgramCells& cells) {
    OhsRowsToProgram(RowsOf(cells), exp_, &exp_);
    exp_.CheckProgram();
}

int COhsFamily::SaveProgram(const CProgramCells& cells, const std::string& path) const {
    COhSStepMng program;
    OhsRowsToProgram(RowsOf(cells), exp_, &program);
    return program.SaveProgram(path);
}

CProgramCells COhsFamily::ProgramCells() const {
    CProgramCells cells;
    for (const COhsProgramRow& r : OhsProgramRows(exp_, exp_))
        cells.push_back({r.runTime, r.speed, r.level});
    return cells;
}

CProgramPlan COhsFamily::PlanOf(const CProgramCells& cells) const {
    COhSStepMng program;
    OhsRowsToProgram(RowsOf(cells), exp_, &program);
    return OhsProgramPlan(program.StepList(), exp_.hasStir != 0, exp_.cmdSetB != 0);
}

}  // namespace quorvel
