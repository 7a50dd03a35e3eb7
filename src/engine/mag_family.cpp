/*
 * Adapts the magnetic stirrer experiment to the generic instrument-family interface, and every
 * method works on the single referenced exp_. Each run kind maps to a worker function, and the
 * experiment's command set picks the C or B variant. Stop and switch-off go through the shared
 * stirring, heating and timer commands. Program table cells are turned into CMagProgramRow values
 * before they are checked, applied, saved or planned. A recorded run starts with BeginRecordedRun,
 * which clears the data, restarts the filter and opens the journal before any samples are stored.
 */
#include "engine/mag_family.h"

#include "device/instrument_models.h"
#include "device/mag_operations.h"
#include "engine/mag_exp.h"
#include "engine/mag_workers.h"
#include "engine/program_rows.h"
#include "engine/run_journal_facts.h"
#include "platform/number_text.h"

namespace quorvel {

namespace {

using CMagWorker = int (*)(CMagExp*);

// The worker of each kind, C set and B set.
constexpr std::array<std::array<CMagWorker, 2>, kRunKindCount> kWorkers = {{
    {MagSpeedWorkerC, MagSpeedWorkerB},
    {MagTemWorkerC, MagTemWorkerB},
    {MagTimerWorkerC, MagTimerWorkerB},
    {MagRecordWorkerC, MagRecordWorkerB},
    {MagProgWorkerC, MagProgWorkerB},
}};

// Missing cells become empty strings, so a row {"10","200"} yields runTime "10", speed "200" and
// empty temp, rest and cycles.
std::vector<CMagProgramRow> RowsOf(const CProgramCells& cells) {
    std::vector<CMagProgramRow> rows;
    rows.reserve(cells.size());
    for (const auto& c : cells) {
        const auto at = [&c](size_t i) { return i < c.size() ? c[i] : std::string(); };
        rows.push_back({at(0), at(1), at(2), at(3), at(4)});
    }
    return rows;
}

}  // namespace

// The five rows follow the same run-kind order as kWorkers: speed, heating, timer, recording,
// program.
const CFamilyInfo CMagFamily::kInfo = {
    CFamilyKind::kMagnetic,
    "magnetic",
    "Proc",
    "proc",
    true,
    {{
        {71, 72, 66, 68, 69, 70, 250},  // speed
        {73, 74, 90, 92, 84, 85, 251},  // heating
        {75, 76, 93, 95, 86, 87, 252},  // timer
        {77, 78, 81, 83, 79, 80, 253},  // recording
        {52, 53, 96, 98, 88, 89, 254},  // program
    }},
};

// Runs and Channel both return exp_ itself, so one CMagExp provides both views.
CExpRuns& CMagFamily::Runs() {
    return exp_;
}
const CExpRuns& CMagFamily::Runs() const {
    return exp_;
}
CFrameComProc& CMagFamily::Channel() {
    return exp_;
}
const CFrameComProc& CMagFamily::Channel() const {
    return exp_;
}

int CMagFamily::ModelIndex() const {
    return exp_.modelIndex;
}

std::string CMagFamily::ModelName() const {
    return MagModelName(exp_.modelIndex);
}

void CMagFamily::ApplyModel(int index) {
    SetMagModel(exp_, index);
}

// Recording needs stirring or heating, while a program accepts any of the three parts. A
// timer-only model can therefore run a program but cannot record.
bool CMagFamily::Has(CRunKind kind) const {
    const bool stir = exp_.hasStir != 0, heat = exp_.hasHeat != 0, timer = exp_.hasTimer != 0;
    switch (kind) {
        case CRunKind::kSpeed:
            return stir;
        case CRunKind::kTemp:
            return heat;
        case CRunKind::kTimer:
            return timer;
        case CRunKind::kRecord:
            return stir || heat;
        case CRunKind::kProgram:
            break;
    }
    return stir || heat || timer;
}

std::function<int()> CMagFamily::Worker(CRunKind kind) {
    // A non-zero cmdSetB selects column 1, the B-set worker. This is read at the moment the worker
    // is built, not when it runs.
    const CMagWorker worker = kWorkers[IndexOf(kind)][exp_.cmdSetB != 0 ? 1 : 0];
    CMagExp* const exp = &exp_;
    // The lambda captures a raw pointer to exp_, so it must not outlive the experiment.
    return [worker, exp] { return worker(exp); };
}

// Only speed, heating and timer runs send a stop command; other kinds return 0 and send nothing.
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
    // A failed stop leaves the part as kMayBeOn, because the instrument may not have switched it
    // off.
    const auto stateAfter = [](int rc) {
        return rc == 0 ? CPartState::kOff : CPartState::kMayBeOn;
    };
    CSwitchOff off;
    // Parts the model lacks are left at CSwitchOff's initial values.
    if (exp_.hasStir) off.motor = stateAfter(StopStirring(exp_));
    if (exp_.hasHeat) off.heater = stateAfter(StopHeating(exp_));
    return off;
}

void CMagFamily::BeginRecordedRun(CRunKind kind) {
    // Data and filter are reset before the journal opens, as BeginMagJournal expects. A -1 from
    // BeginMagJournal is dropped, and the run goes on in memory.
    exp_.ClearRunData();
    exp_.filter.Restart();
    BeginMagJournal(exp_, kind);
}

void CMagFamily::StoreSample(const CRunSample& sample) {
    exp_.AppendSample(sample);
}

size_t CMagFamily::SampleCount() const {
    return exp_.TimeLog.size();
}

int CMagFamily::ExportCsv(const std::string& path) const {
    return exp_.ExportCsv(path);
}

// Any other kind stores nothing and returns 0 with the complaint cleared.
int CMagFamily::StoreRequest(CRunKind kind, const CRunRequest& request, std::string* complaint) {
    int check = 0;
    switch (kind) {
        case CRunKind::kSpeed:
            exp_.SetSpeedText = request.speed;
            exp_.SetSpeed = LeadingInteger(exp_.SetSpeedText);
            check = exp_.CheckSpeed();
            *complaint = exp_.GetSpeedErr();
            break;
        case CRunKind::kTemp:
            exp_.TemCtrlMode = request.heatMode;
            exp_.SetTemText = request.temp;
            exp_.SetTem = static_cast<float>(LeadingDecimal(exp_.SetTemText));
            check = exp_.CheckTemp();
            *complaint = exp_.GetTemErr();
            break;
        case CRunKind::kTimer:
            exp_.SetTimeText(request.hours, request.minutes);
            check = exp_.CheckTime();
            *complaint = exp_.GetTimeErr();
            break;
        default:
            break;
    }
    // A passing check clears whatever the error getter wrote, so text remains only on failure, and
    // any non-zero check becomes 1.
    if (check == 0) complaint->clear();
    return check == 0 ? 0 : 1;
}

int CMagFamily::CheckProgram(const CProgramCells& cells, std::string* complaint) const {
    // Any non-zero check result is turned into -1.
    return CheckMagProgramRows(RowsOf(cells), exp_, complaint) == 0 ? 0 : -1;
}

void CMagFamily::UseProgram(const CProgramCells& cells) {
    // The program is written into exp_ first and then checked; the result of CheckProgram is not
    // used.
    MagRowsToProgram(RowsOf(cells), &exp_);
    exp_.CheckProgram();
}

// Saving uses a scratch CMagStepMng, so the program loaded in the experiment is not changed.
int CMagFamily::SaveProgram(const CProgramCells& cells, const std::string& path) const {
    CMagStepMng program;
    MagRowsToProgram(RowsOf(cells), &program);
    return program.SaveProgram(path);
}

int CMagFamily::OpenProgram(const std::string& path) {
    return exp_.LoadProgram(path);
}

CProgramCells CMagFamily::ProgramCells() const {
    CProgramCells cells;
    for (const CMagProgramRow& r : MagProgramRows(exp_))
        cells.push_back({r.runTime, r.speed, r.temp, r.restTime, r.cycles});
    return cells;
}

CProgramPlan CMagFamily::PlanOf(const CProgramCells& cells) const {
    CMagStepMng program;
    MagRowsToProgram(RowsOf(cells), &program);
    // Planning also uses a scratch program, and the plan is told whether this model can stir.
    return MagProgramPlan(program.StepList(), exp_.hasStir != 0);
}

}  // namespace quorvel
