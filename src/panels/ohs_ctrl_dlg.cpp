#include "panels/ohs_ctrl_dlg.h"

#include "device/instrument_models.h"
#include "engine/ohs_exp.h"
#include "engine/ohs_levels.h"
#include "engine/ohs_link.h"
#include "engine/program_rows.h"
#include "engine/run_control.h"
#include "grid/step_list_setup.h"
#include "panels/busy_cursor.h"
#include "panels/panel_runs.h"
#include "panels/port_failure_texts.h"
#include "panels/step_list_rows.h"
#include "platform/local_time.h"
#include "platform/number_text.h"
#include "platform/overhead_choice.h"
#include "platform/running_process.h"
#include "widgets/lang_text.h"
#include "widgets/picture.h"

namespace quorvel {

namespace {

// The auxiliary reading has texts of its own; the timer's normal end says the time ran out.
constexpr CGroupTexts kTexts[kPanelGroupCount] = {
    {168, 169, 66, 68, 69, 70},      // speed
    {170, 171, 196, 197, 198, 199},  // auxiliary reading
    {75, 76, 93, 95, 192, 87},       // timer
    {77, 78, 81, 83, 79, 80},        // recording
    {52, 53, 96, 98, 88, 89},        // program
};

constexpr int kSpeedByRangeText = 193;
constexpr int kFunctionRunsText = 277;
constexpr int kMaxLevel = 3;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::vector<COhsProgramRow> RowsOf(const CMyEditLst& list) {
    std::vector<COhsProgramRow> rows(list.RowCount());
    for (int r = 0; r < list.RowCount(); ++r) {
        const auto cell = [&](int column) { return list.GetCellText(r, column).toStdString(); };
        rows[r] = {cell(kOhsColRunTime), cell(kOhsColSpeed), cell(kOhsColLevel)};
    }
    return rows;
}

}  // namespace

COverheadCtrlDlg::COverheadCtrlDlg(COhSExp& exp, CEditModeAbs& owner, QWidget* parent)
    : CCtrlPanel(owner, parent), exp_(exp) {}

// ---- Initialisation

void COverheadCtrlDlg::PrepareData() {
    frameFlag = 0;
    frameWidth = 0;
}

void COverheadCtrlDlg::LoadValues() {
    SetOhsModel(exp_, exp_.modelIndex);
    model_.SetItems(ModelItems());
    model_.SelectItem(exp_.modelIndex);
    LoadPicture();
    RebuildLevelItems();
    ApplyOhsCapabilities(false);
    SetLevelChoices();
    SetSpeedHeader();
    portSelector_.Refill(exp_.portName);
    ShowLink();
}

std::vector<int> COverheadCtrlDlg::ModelItemTexts() const {
    return {122, 123, 124, 125, 126, 127};
}

void COverheadCtrlDlg::LoadPicture() {
    picture_.SetPicture(PicturePath(Q(ModelPictureName(exp_))), QRect(), 1);
    picture_.setAccessibleName(Q(OhsModelName(exp_.modelIndex)));
}

// ---- Model, levels and capabilities

bool COverheadCtrlDlg::HasLevels() const {
    return exp_.hasLevel3 != 0 || exp_.hasLevel2 != 0;
}

void COverheadCtrlDlg::OnModelChosen(int index) {
    if (index < 0) return;
    // Each row keeps the level it names, whatever the row's origin: its text under the old
    // model gives the level, the new model names it (or not, when it lacks it).
    const std::vector<int> levels = RowLevels();
    SetOhsModel(exp_, index);
    LoadPicture();
    RebuildLevelItems();
    ApplyOhsCapabilities(true);
    SetLevelChoices();
    NameRowLevels(levels);
    SetSpeedHeader();
    if (Connected()) RememberChoice();
}

std::vector<int> COverheadCtrlDlg::RowLevels() const {
    std::vector<int> levels(list_.RowCount());
    for (int r = 0; r < list_.RowCount(); ++r) {
        levels[r] = OhsLevelOfName(exp_, list_.GetCellText(r, kOhsColLevel).toStdString());
    }
    return levels;
}

void COverheadCtrlDlg::NameRowLevels(const std::vector<int>& levels) {
    for (int r = 0; r < list_.RowCount() && r < static_cast<int>(levels.size()); ++r) {
        list_.SetCellText(Q(OhsLevelName(exp_, levels[r])), r, kOhsColLevel, false);
    }
    list_.update();
}

void COverheadCtrlDlg::RebuildLevelItems() {
    // The chosen text read under the model now applied: after a model change a text the
    // new model does not offer chooses nothing; after a language switch the level stays.
    const int chosen =
        level_.SelectedIndex() < 0 ? -1 : OhsLevelOfName(exp_, level_.FieldText().toStdString());
    QStringList items;
    for (int level = 1; level <= kMaxLevel; ++level) {
        const QString name = Q(OhsLevelName(exp_, level));
        if (!name.isEmpty()) items << name;
    }
    level_.SetItems(items);
    level_.SelectItem(chosen >= 1 && chosen <= items.size() ? chosen - 1 : -1);
}

void COverheadCtrlDlg::SetLevelChoices() {
    list_.SetColumnItems(kOhsColLevel, level_.Items());
}

void COverheadCtrlDlg::SetSpeedHeader() {
    const QString header =
        exp_.hasLevel2 ? LangText(kSpeedByRangeText) : MagSpeedHeader(exp_.speedMin, exp_.speedMax);
    list_.SetColumnHeader(header, kOhsColSpeed);
}

void COverheadCtrlDlg::ApplyOhsCapabilities(bool redraw) {
    ApplyCapabilities(redraw);
    level_.setEnabled(HasLevels());
    speed_.setEnabled(exp_.hasStir != 0);
    hours_.setEnabled(exp_.hasTimer != 0);
    minutes_.setEnabled(exp_.hasTimer != 0);
    list_.SetColumnLocked(kOhsColSpeed, !exp_.hasStir, redraw);
    list_.SetColumnLocked(kOhsColLevel, !HasLevels(), redraw);
}

bool COverheadCtrlDlg::Capable(CPanelGroup group) const {
    const bool stir = exp_.hasStir != 0, aux = exp_.hasAux != 0, timer = exp_.hasTimer != 0;
    switch (group) {
        case CPanelGroup::kSpeed:
            return stir;
        case CPanelGroup::kTemp:
            return aux;
        case CPanelGroup::kTimer:
            return timer;
        case CPanelGroup::kRecord:
            return stir || aux;
        case CPanelGroup::kProgram:
            break;
    }
    return stir || aux || timer;
}

bool COverheadCtrlDlg::Connected() const {
    return exp_.IsPortOpen();
}

std::vector<QWidget*> COverheadCtrlDlg::SecondInputs() {
    return {};
}

// ---- Connection strip

void COverheadCtrlDlg::SetLinkSetup(COhsLinkSetup setup) {
    portSelector_.listPorts = std::move(setup.listPorts);
    configDir_ = std::move(setup.configDir);
}

int COverheadCtrlDlg::SetEditMode(int code, bool redraw) {
    const int result = CCtrlPanel::SetEditMode(code, redraw);
    if (result != 1) ApplyLinkControls();
    return result;
}

void COverheadCtrlDlg::OnCommand(int id) {
    if (id == kLinkButton) {
        list_.CommitEdit();
        ToggleLink();
        return;
    }
    CCtrlPanel::OnCommand(id);
}

int COverheadCtrlDlg::ToggleLink() {
    return Connected() ? Disconnect() : Connect();
}

int COverheadCtrlDlg::Connect() {
    const std::string port = portSelector_.ChosenPort();
    int result = kOhsLinkBusy;
    if (!AnyFunctionBusy()) {
        const CBusyCursor busy;
        result = ConnectOhs(exp_, port);
    }
    ShowLink();
    if (result == kOhsLinkConnected) {
        RememberChoice();
        return result;
    }
    const bool modemManager = result == kOhsLinkNotOpened && IsProcessRunning("ModemManager");
    ErrorBox(OhsLinkFailureText(result, port, exp_.skippedPorts, exp_.logDir, modemManager) +
             LangText(59));
    return result;
}

int COverheadCtrlDlg::Disconnect() {
    // A run that ended by itself but is not yet joined still counts as running.
    const int result = AnyFunctionBusy() ? kOhsLinkBusy : DisconnectOhs(exp_);
    if (result != kOhsLinkConnected) {
        ErrorBox(kFunctionRunsText);
        return result;
    }
    ShowLink();
    RememberChoice();
    portSelector_.Refill();
    return result;
}

void COverheadCtrlDlg::RefreshPorts() {
    if (!Connected()) portSelector_.Refill();
}

void COverheadCtrlDlg::ShowLink() {
    ApplyOhsCapabilities(true);
    ApplyLinkControls();
}

void COverheadCtrlDlg::ApplyLinkControls() {
    const bool busy = AnyFunctionBusy();
    link_.SetMode(Connected() ? 2 : 1);
    link_.Enable(!busy);
    portSelector_.setEnabled(!busy && !Connected());
}

bool COverheadCtrlDlg::AnyFunctionBusy() const {
    for (int i = 0; i < kPanelGroupCount; ++i) {
        if (GroupBusy(GroupAt(i))) return true;
    }
    return false;
}

void COverheadCtrlDlg::RememberChoice() const {
    if (configDir_.empty()) return;
    WriteOverheadChoice(configDir_, {Connected() ? exp_.portName : std::string(), exp_.modelIndex});
}

// ---- Functions

CGroupTexts COverheadCtrlDlg::TextsOf(CPanelGroup group) const {
    return kTexts[Index(group)];
}

bool COverheadCtrlDlg::StoreRequest(CPanelGroup group, QString* complaint) {
    int check = 0;
    std::string message;
    switch (group) {
        case CPanelGroup::kSpeed:
            if (HasLevels()) exp_.SetLevel = level_.SelectedIndex() + 1;
            exp_.SetSpeedText = speed_.FieldText().toStdString();
            exp_.SetSpeed = LeadingInteger(exp_.SetSpeedText);
            check = exp_.CheckLevelAndSpeed();
            message = exp_.GetSpeedErr();
            break;
        case CPanelGroup::kTimer:
            exp_.SetTimeText(hours_.FieldText().toStdString(), minutes_.FieldText().toStdString());
            check = exp_.CheckTime();
            message = exp_.GetTimeErr();
            break;
        default:
            break;
    }
    if (check != 0) *complaint = Q(message);
    return check == 0;
}

int COverheadCtrlDlg::StartRun(CPanelGroup group) {
    return StartOhsRun(exp_, RunKindOf(group), this);
}

int COverheadCtrlDlg::StopRun(CPanelGroup group) {
    return StopOhsRun(exp_, RunKindOf(group));
}

int COverheadCtrlDlg::JoinEnded(CPanelGroup group) {
    return JoinRun(exp_, group);
}

// ---- Worker data

void COverheadCtrlDlg::ShowSecondData(uintptr_t /*state*/, intptr_t reading) {
    secondReadout_.SetText(Tenths(reading));
}

void COverheadCtrlDlg::TakeSample(uintptr_t wParam, intptr_t lParam) {
    // The reading's state byte in the high half is recorded but not drawn.
    const CSampleHalves s = SplitSample(wParam, lParam);
    speedCrv_.AddSample(0, s.firstHigh, false);
    speedCrv_.AddSample(1, s.firstLow, true);
    secondCrv_.AddSample(0, s.secondLow / 10.0, true);
    exp_.AppendSample(wParam, lParam, NowSeconds());
}

int COverheadCtrlDlg::CrvTimeSpan() const {
    return exp_.CrvTimeSpan;
}

CRunJournal& COverheadCtrlDlg::RunJournal() {
    return exp_.journal;
}

int COverheadCtrlDlg::RunDataCount() const {
    return static_cast<int>(exp_.TimeLog.size());
}

int COverheadCtrlDlg::ExportRunData(const QString& path) {
    return exp_.ExportCsvOhS(path.toStdString());
}

// ---- Program list

bool COverheadCtrlDlg::CheckRows(QString* complaint) const {
    std::string message;
    if (CheckOhsProgramRows(RowsOf(list_), exp_, &message) == 0) return true;
    *complaint = Q(message);
    return false;
}

void COverheadCtrlDlg::CopyRowsToRunProgram() {
    OhsRowsToProgram(RowsOf(list_), exp_, &exp_);
    exp_.CheckProgram();
}

int COverheadCtrlDlg::SaveRows(const QString& path) const {
    // Saved from a program of its own: the running program's steps are never touched.
    COhSStepMng program;
    OhsRowsToProgram(RowsOf(list_), exp_, &program);
    return program.SaveProgram(path.toStdString());
}

CProgramPlan COverheadCtrlDlg::PlanOfRows() const {
    COhSStepMng program;
    OhsRowsToProgram(RowsOf(list_), exp_, &program);
    return OhsProgramPlan(program.StepList(), exp_.hasStir != 0, exp_.cmdSetB != 0);
}

int COverheadCtrlDlg::OpenProgram(const QString& path) {
    return exp_.LoadProgram(path.toStdString());
}

void COverheadCtrlDlg::FillRowsFromProgram() {
    const std::vector<COhsProgramRow> rows = OhsProgramRows(exp_, exp_);
    std::vector<QStringList> texts;
    texts.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const COhsProgramRow& r = rows[i];
        texts.push_back({QString::number(i + 1), Q(r.runTime), Q(r.speed), Q(r.level)});
    }
    ReplaceRows(list_, texts);
}

void COverheadCtrlDlg::AppendEmptyRow() {
    AppendRow(list_, {QString::number(list_.RowCount() + 1)});
}

}  // namespace quorvel
