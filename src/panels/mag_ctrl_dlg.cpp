#include "panels/mag_ctrl_dlg.h"

#include "device/instrument_models.h"
#include "engine/mag_exp.h"
#include "engine/program_rows.h"
#include "engine/run_control.h"
#include "grid/step_list_setup.h"
#include "panels/panel_runs.h"
#include "panels/step_list_rows.h"
#include "platform/local_time.h"
#include "platform/number_text.h"
#include "widgets/lang_text.h"
#include "widgets/picture.h"

namespace quorvel {

namespace {

constexpr CGroupTexts kTexts[kPanelGroupCount] = {
    {71, 72, 66, 68, 69, 70},  // speed
    {73, 74, 90, 92, 84, 85},  // heating
    {75, 76, 93, 95, 86, 87},  // timer
    {77, 78, 81, 83, 79, 80},  // recording
    {52, 53, 96, 98, 88, 89},  // program
};

std::string Std(const QString& text) {
    return text.toStdString();
}

}  // namespace

CMagCtrlDlg::CMagCtrlDlg(CMagExp& exp, CRememberedSettings& remembered, std::string progDir,
                         CEditModeAbs& owner, QWidget* parent)
    : CCtrlPanel(owner, parent), exp_(exp), remembered_(remembered), progDir_(std::move(progDir)) {}

CMagCtrlDlg::~CMagCtrlDlg() {
    // A panel that never showed its fields has nothing of the operator's to remember.
    if (!IsInitialized()) return;
    RecordRemembered();
    WriteSettings(progDir_, remembered_);
}

// ---- Initialisation

void CMagCtrlDlg::PrepareData() {
    frameFlag = 0;
    frameWidth = 0;
    SetMagModel(exp_, exp_.modelIndex);
}

void CMagCtrlDlg::LoadValues() {
    model_.SetItems(ModelItems());
    model_.SelectItem(exp_.modelIndex);
    LoadPicture();
    ApplyMagCapabilities(false);
    SetListHeaders();
    RestoreRemembered();
    port_.SetText(QString::fromStdString(exp_.portName));
}

void CMagCtrlDlg::RestoreRemembered() {
    const CRememberedSettings& r = remembered_;
    if (exp_.hasStir)
        speed_.SetText(r.IniSetSpeed < 0 ? QString() : QString::number(r.IniSetSpeed));
    if (exp_.hasHeatMode) {
        const int mode = r.IniTemCtrlMode > 3 ? 0 : r.IniTemCtrlMode;
        heatMode_.SelectItem(mode - 1);
    }
    if (exp_.hasHeat) {
        temp_.SetText(r.IniSetTem < 0 ? QString() : QString::number(r.IniSetTem, 'f', 1));
    }
    if (exp_.hasTimer) {
        hours_.SetText(r.IniSetTimeHour < 0 ? QString() : QString::number(r.IniSetTimeHour));
        minutes_.SetText(r.IniSetTimeMin < 0 ? QString() : QString::number(r.IniSetTimeMin));
    }
}

void CMagCtrlDlg::RecordRemembered() {
    const auto wholeOrNone = [](const CMyEd& field) {
        const std::string text = Std(field.FieldText());
        return text.empty() ? -1 : LeadingInteger(text);
    };
    remembered_.IniSetSpeed = wholeOrNone(speed_);
    remembered_.IniTemCtrlMode = heatMode_.SelectedIndex() + 1;
    remembered_.IniSetTem = ParseSetTem(Std(temp_.FieldText()));
    remembered_.IniSetTimeHour = wholeOrNone(hours_);
    remembered_.IniSetTimeMin = wholeOrNone(minutes_);
}

std::vector<int> CMagCtrlDlg::ModelItemTexts() const {
    return {108, 109, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120};
}

void CMagCtrlDlg::LoadPicture() {
    picture_.SetPicture(PicturePath(QString::fromStdString(ModelPictureName(exp_))), QRect(), 1);
    picture_.setAccessibleName(QString::fromStdString(MagModelName(exp_.modelIndex)));
}

// ---- Model and capabilities

void CMagCtrlDlg::OnModelChosen(int index) {
    if (index < 0) return;
    SetMagModel(exp_, index);
    LoadPicture();
    ApplyMagCapabilities(true);
    SetListHeaders();
}

void CMagCtrlDlg::ApplyMagCapabilities(bool redraw) {
    ApplyCapabilities(redraw);
    speed_.setEnabled(exp_.hasStir != 0);
    if (!exp_.hasHeatMode) heatMode_.SelectItem(-1);
    heatMode_.setEnabled(exp_.hasHeatMode != 0);
    temp_.setEnabled(exp_.hasHeat != 0);
    hours_.setEnabled(exp_.hasTimer != 0);
    minutes_.setEnabled(exp_.hasTimer != 0);
    list_.SetColumnLocked(kMagColSpeed, !exp_.hasStir, redraw);
    list_.SetColumnLocked(kMagColTemp, !exp_.hasHeat, redraw);
}

void CMagCtrlDlg::SetListHeaders() {
    list_.SetColumnHeader(MagSpeedHeader(exp_.speedMin, exp_.speedMax), kMagColSpeed);
    list_.SetColumnHeader(MagTempHeader(exp_.tempMin, exp_.tempMax), kMagColTemp);
}

bool CMagCtrlDlg::Capable(CPanelGroup group) const {
    const bool stir = exp_.hasStir != 0, heat = exp_.hasHeat != 0, timer = exp_.hasTimer != 0;
    switch (group) {
        case CPanelGroup::kSpeed:
            return stir;
        case CPanelGroup::kTemp:
            return heat;
        case CPanelGroup::kTimer:
            return timer;
        case CPanelGroup::kRecord:
            return stir || heat;
        case CPanelGroup::kProgram:
            break;
    }
    return stir || heat || timer;
}

bool CMagCtrlDlg::Connected() const {
    return exp_.IsPortOpen();
}

std::vector<QWidget*> CMagCtrlDlg::SecondInputs() {
    if (exp_.hasHeatMode) return {&temp_, &heatMode_};
    return {&temp_};
}

// ---- Functions

CGroupTexts CMagCtrlDlg::TextsOf(CPanelGroup group) const {
    return kTexts[Index(group)];
}

bool CMagCtrlDlg::StoreRequest(CPanelGroup group, QString* complaint) {
    int check = 0;
    std::string message;
    switch (group) {
        case CPanelGroup::kSpeed:
            exp_.SetSpeedText = Std(speed_.FieldText());
            exp_.SetSpeed = LeadingInteger(exp_.SetSpeedText);
            check = exp_.CheckSpeed();
            message = exp_.GetSpeedErr();
            break;
        case CPanelGroup::kTemp:
            exp_.TemCtrlMode = heatMode_.SelectedIndex() + 1;
            exp_.SetTemText = Std(temp_.FieldText());
            exp_.SetTem = static_cast<float>(LeadingDecimal(exp_.SetTemText));
            check = exp_.CheckTemp();
            message = exp_.GetTemErr();
            break;
        case CPanelGroup::kTimer:
            exp_.SetTimeText(Std(hours_.FieldText()), Std(minutes_.FieldText()));
            check = exp_.CheckTime();
            message = exp_.GetTimeErr();
            break;
        default:
            break;
    }
    if (check != 0) *complaint = QString::fromStdString(message);
    return check == 0;
}

int CMagCtrlDlg::StartRun(CPanelGroup group) {
    return StartMagRun(exp_, RunKindOf(group), this);
}

int CMagCtrlDlg::StopRun(CPanelGroup group) {
    return StopMagRun(exp_, RunKindOf(group));
}

int CMagCtrlDlg::JoinEnded(CPanelGroup group) {
    return JoinRun(exp_, group);
}

// ---- Worker data

void CMagCtrlDlg::ShowSecondData(uintptr_t wParam, intptr_t lParam) {
    temp_.SetText(Tenths(static_cast<intptr_t>(wParam)));
    secondReadout_.SetText(Tenths(lParam));
}

void CMagCtrlDlg::TakeSample(uintptr_t wParam, intptr_t lParam) {
    const CSampleHalves s = SplitSample(wParam, lParam);
    speedCrv_.AddSample(0, s.firstHigh, false);
    speedCrv_.AddSample(1, s.firstLow, true);
    secondCrv_.AddSample(0, s.secondHigh / 10.0, false);
    secondCrv_.AddSample(1, s.secondLow / 10.0, true);
    exp_.AppendSample(wParam, lParam, NowSeconds());
}

int CMagCtrlDlg::CrvTimeSpan() const {
    return exp_.CrvTimeSpan;
}

CRunJournal& CMagCtrlDlg::RunJournal() {
    return exp_.journal;
}

int CMagCtrlDlg::RunDataCount() const {
    return static_cast<int>(exp_.TimeLog.size());
}

int CMagCtrlDlg::ExportRunData(const QString& path) {
    return exp_.ExportCsv(Std(path));
}

// ---- Program list

namespace {

std::vector<CMagProgramRow> RowsOf(const CMyEditLst& list) {
    std::vector<CMagProgramRow> rows(list.RowCount());
    for (int r = 0; r < list.RowCount(); ++r) {
        const auto cell = [&](int column) { return Std(list.GetCellText(r, column)); };
        rows[r] = {cell(kMagColRunTime), cell(kMagColSpeed), cell(kMagColTemp),
                   cell(kMagColRestTime), cell(kMagColCycles)};
    }
    return rows;
}

}  // namespace

bool CMagCtrlDlg::CheckRows(QString* complaint) const {
    std::string message;
    if (CheckMagProgramRows(RowsOf(list_), exp_, &message) == 0) return true;
    *complaint = QString::fromStdString(message);
    return false;
}

void CMagCtrlDlg::CopyRowsToRunProgram() {
    MagRowsToProgram(RowsOf(list_), &exp_);
    exp_.CheckProgram();
}

int CMagCtrlDlg::SaveRows(const QString& path) const {
    // Saved from a program of its own: the running program's steps are never touched.
    CMagStepMng program;
    MagRowsToProgram(RowsOf(list_), &program);
    return program.SaveProgram(Std(path));
}

CProgramPlan CMagCtrlDlg::PlanOfRows() const {
    CMagStepMng program;
    MagRowsToProgram(RowsOf(list_), &program);
    return MagProgramPlan(program.StepList(), exp_.hasStir != 0);
}

int CMagCtrlDlg::OpenProgram(const QString& path) {
    return exp_.LoadProgram(Std(path));
}

void CMagCtrlDlg::FillRowsFromProgram() {
    const std::vector<CMagProgramRow> rows = MagProgramRows(exp_);
    std::vector<QStringList> texts;
    texts.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const CMagProgramRow& r = rows[i];
        texts.push_back({QString::number(i + 1), QString::fromStdString(r.runTime),
                         QString::fromStdString(r.speed), QString::fromStdString(r.temp),
                         QString::fromStdString(r.restTime), QString::fromStdString(r.cycles)});
    }
    ReplaceRows(list_, texts);
}

void CMagCtrlDlg::AppendEmptyRow() {
    const QString number = QString::number(list_.RowCount() + 1);
    AppendRow(list_, {number, QStringLiteral("00:00:00"), QString(), QString(),
                      QStringLiteral("00:00:00"), QStringLiteral("1")});
}

}  // namespace quorvel
