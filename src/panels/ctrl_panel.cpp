/*
 * Couples one instrument's controller to the shared controls of a stirrer panel; a family's panel
 * fills in its own fields through the virtual hooks. The panel registers as the controller's
 * observer for its whole lifetime. Operator commands become controller calls (start, stop, program
 * runs, file actions). The controller reports back through the observer callbacks, and each run
 * step is turned into a state code sent to the owner. SetEditMode applies a state code: it records
 * which groups are busy, then enables and disables buttons and inputs across the groups.
 */
#include "panels/ctrl_panel.h"

#include "device/frame_com_proc.h"
#include "engine/control/instrument_controller.h"
#include "engine/experiment/exp_runs.h"
#include "language/text_ids.h"
#include "panels/step_list_rows.h"
#include "widgets/control_messages.h"
#include "widgets/file_presenter.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

namespace {

// Language text ids for the boxes this panel shows.
constexpr int kStopQuestionText = 165;
constexpr int kProgramStoppedText = 97;
constexpr int kNoRowsToDeleteText = 136;
constexpr int kNoRowSelectedText = 137;
constexpr int kNothingToSaveText = 142;
constexpr int kSaveFailedText = 143;

// The function a start/stop button belongs to; false for other controls.
bool KindOfButton(int id, CRunKind* kind) {
    // Indexed by IndexOf, so the buttons must be listed in the order IndexOf gives the run kinds.
    // When no button matches, *kind is left unchanged.
    constexpr int kButtons[kRunKindCount] = {CCtrlPanel::kSpeedRun, CCtrlPanel::kSecondRun,
                                             CCtrlPanel::kTimerRun, CCtrlPanel::kRecordRun,
                                             CCtrlPanel::kProgramRun};
    for (const CRunKind k : kRunKinds) {
        if (kButtons[IndexOf(k)] == id) {
            *kind = k;
            return true;
        }
    }
    return false;
}

}  // namespace

// The controller is held by reference and used again in the destructor, so it must outlive the
// panel.
CCtrlPanel::CCtrlPanel(CInstrumentController& controller, CEditModeAbs& owner, QWidget* parent)
    : CMyBaseDlg(Kind::ChildPage, parent), controller_(controller), owner_(owner) {
    controller_.AddObserver(this);
}

CCtrlPanel::~CCtrlPanel() {
    controller_.RemoveObserver(this);
}

CInstrumentFamily& CCtrlPanel::Family() {
    return controller_.Family();
}

const CInstrumentFamily& CCtrlPanel::Family() const {
    return controller_.Family();
}

bool CCtrlPanel::Connected() const {
    return Family().Channel().IsPortOpen();
}

void CCtrlPanel::OnCommand(int id) {
    // A click can outrun the editor's own end of the edit: every command sees the list as
    // the operator left it.
    list_.CommitEdit();
    // Only an out value for KindOfButton; the initial kind is never used.
    CRunKind kind = CRunKind::kSpeed;
    if (KindOfButton(id, &kind)) {
        ToggleFunction(kind);
        return;
    }
    // The four line checks have consecutive ids, so the offset gives check index 0 to 3.
    if (id >= kSpeedLine0 && id <= kSecondLine1) {
        ToggleLine(id - kSpeedLine0);
        return;
    }
    if (id == CAlarmBar::kAcknowledgeId) {
        alarmBar_.Acknowledge();
        return;
    }
    switch (id) {
        case kLinkButton:
            ToggleLink();
            break;
        case kForgetButton:
            Forget();
            break;
        case kExport:
            ExportData();
            break;
        case kAddRow:
            AppendEmptyRow();
            break;
        case kDeleteRows:
            DeleteRows();
            break;
        case kSaveProgram:
            SaveProgram();
            break;
        case kOpenProgram:
            OpenProgramFile();
            break;
        default:
            break;
    }
}

intptr_t CCtrlPanel::OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    if (msg != kMsgTextSet) return CMyBaseDlg::OnWindowMessage(msg, wParam, lParam);
    // Only text-set messages from the model selector are handled. Any pending list edit is
    // committed before the family reacts to the new model.
    if (static_cast<int>(wParam) != ModelTag()) return 2;
    list_.CommitEdit();
    OnModelChosen(model_.SelectedIndex());
    return 0;
}

// ---- State codes

int CCtrlPanel::SetEditMode(int code, bool redraw) {
    // Repeating the current code does nothing and returns 1. Code 0 is stored but nothing else is
    // applied, and it returns 2.
    if (code == code_) return 1;
    code_ = code;
    if (code == 0) return 2;
    CRunKind kind = CRunKind::kSpeed;
    // A code that names no run kind leaves busy_ as it was, but the rules across groups are still
    // applied.
    if (KindOfCode(code, &kind)) ApplyGroupCode(kind, StepOf(code));
    ApplyAcrossGroups();
    // The model cannot be changed while any function of this panel is busy.
    model_.setEnabled(!AnyBusy());
    ApplyLinkControls();
    if (redraw) update();
    return 0;
}

void CCtrlPanel::ApplyGroupCode(CRunKind kind, CRunStep step) {
    // busy_ is updated before anything else, because ApplyAcrossGroups and AnyBusy read it right
    // after.
    busy_[IndexOf(kind)] = StepBusy(step);
    CMyRunStopBt& button = RunButton(kind);
    button.SetMode(StepButtonMode(step));
    button.Enable(StepButtonEnabled(step));
    for (QWidget* input : GroupInputs(kind))
        input->setEnabled(!StepBusy(step));
    // The line and the running step's row go when the program ends or is stopped.
    if (kind == CRunKind::kProgram && !StepBusy(step)) progress_.End();
}

void CCtrlPanel::ApplyAcrossGroups() {
    // The manual functions and the program exclude each other. A busy manual function disables the
    // program button, and a busy program disables every manual button. With none busy, each button
    // the family has is enabled again.
    const auto busy = [this](CRunKind kind) { return busy_[IndexOf(kind)]; };
    const bool manualBusy = busy(CRunKind::kSpeed) || busy(CRunKind::kTemp) ||
                            busy(CRunKind::kTimer) || busy(CRunKind::kRecord);
    if (manualBusy) {
        RunButton(CRunKind::kProgram).Enable(false);
    } else if (busy(CRunKind::kProgram)) {
        for (const CRunKind kind : kRunKinds) {
            if (kind != CRunKind::kProgram) RunButton(kind).Enable(false);
        }
    } else {
        for (const CRunKind kind : kRunKinds) {
            if (Family().Has(kind)) RunButton(kind).Enable(true);
        }
    }
}

std::vector<QWidget*> CCtrlPanel::GroupInputs(CRunKind kind) {
    switch (kind) {
        case CRunKind::kSpeed:
            return {&speed_};
        case CRunKind::kTemp:
            return SecondInputs();
        case CRunKind::kTimer:
            return {&hours_, &minutes_};
        case CRunKind::kRecord:
            // Recording has no inputs of its own.
            return {};
        case CRunKind::kProgram:
            break;
    }
    // Save and export stay usable while a program runs.
    return {&addRow_, &deleteRows_, &open_};
}

std::vector<CMySt*> CCtrlPanel::LinkReadoutsOf(CRunKind kind) {
    // A recording kind loses both the speed and the second read-out when the link drops.
    if (RecordsSamples(kind)) return {&speedReadout_, &secondReadout_};
    return ReadoutsOf(kind);
}

std::vector<CMySt*> CCtrlPanel::ReadoutsOf(CRunKind kind) {
    switch (kind) {
        case CRunKind::kSpeed:
            return {&speedReadout_};
        case CRunKind::kTemp:
            return {&secondReadout_};
        case CRunKind::kTimer:
            return {&hoursReadout_, &minutesReadout_};
        default:
            return {};
    }
}

bool CCtrlPanel::AnyBusy() const {
    for (const bool busy : busy_) {
        if (busy) return true;
    }
    return false;
}

void CCtrlPanel::SendCode(CRunKind kind, CRunStep step) {
    // The owner's SetEditMode gets the code with a redraw.
    owner_.SetEditMode(StateCode(kind, step), true);
}

QString CCtrlPanel::Tenths(intptr_t tenths) {
    // Example: 253 gives "25.3" and -5 gives "-0.5".
    return QString::number(static_cast<double>(tenths) / 10.0, 'f', 1);
}

// ---- What the operator asks for

void CCtrlPanel::ToggleFunction(CRunKind kind) {
    // The button's mode decides the action: a button in start mode starts its function, and any
    // other mode stops it.
    const bool start = RunButton(kind).Mode() == CMyRunStopBt::kStartMode;
    if (kind == CRunKind::kProgram) {
        start ? StartProgram() : StopProgram();
    } else if (start) {
        StartFunction(kind);
    } else {
        controller_.Stop(kind);
    }
}

void CCtrlPanel::StartFunction(CRunKind kind) {
    CRunRequest request;
    FillRequest(kind, &request);
    std::string complaint;
    // Only a refusal is shown here. Whatever happens afterwards arrives through the observer
    // callbacks.
    if (controller_.Start(kind, request, &complaint) == CInstrumentController::kRefused)
        ErrorBox(QString::fromStdString(complaint));
}

void CCtrlPanel::StartProgram() {
    std::string complaint;
    if (controller_.StartProgram(ListCells(), &complaint) == CInstrumentController::kRefused)
        ErrorBox(QString::fromStdString(complaint));
}

void CCtrlPanel::StopProgram() {
    // The controller is told a stop is pending while the question is open. Any answer but yes
    // hands the run back with KeepRunning.
    controller_.BeginStop(CRunKind::kProgram);
    if (CMyTipDlg::AskYesNo(LangText(kStopQuestionText)) != CMyTipDlg::kYes) {
        controller_.KeepRunning(CRunKind::kProgram);
        return;
    }
    controller_.Stop(CRunKind::kProgram);
}

std::vector<int> CCtrlPanel::CellColumns() const {
    // Column 0 holds the step number (OpenProgramFile writes it), so by default the cells are the
    // columns after it.
    std::vector<int> columns;
    for (int c = 1; c < list_.ColumnCount(); ++c)
        columns.push_back(c);
    return columns;
}

CProgramCells CCtrlPanel::ListCells() const {
    // One entry per list row, in row order, each holding the texts of CellColumns in that order.
    CProgramCells cells(static_cast<size_t>(list_.RowCount()));
    const std::vector<int> columns = CellColumns();
    for (int r = 0; r < list_.RowCount(); ++r) {
        for (const int c : columns)
            cells[static_cast<size_t>(r)].push_back(list_.GetCellText(r, c).toStdString());
    }
    return cells;
}

// ---- What the controller tells

void CCtrlPanel::OnRunStep(CRunKind kind, CRunStep step) {
    // Both charts are cleared when a recording run is requested, before its first sample arrives.
    if (step == CRunStep::kStartRequested && RecordsSamples(kind)) ClearChartsForRun();
    if (step == CRunStep::kRunning && kind == CRunKind::kProgram) progress_.Begin();
    // Stopped and ended runs get their read-outs back from the link-lost state. Only a stop resets
    // them to "no value".
    if (step == CRunStep::kStopped || step == CRunStep::kEnded) link_.Back(kind);
    if (step == CRunStep::kStopped) {
        for (CMySt* readout : ReadoutsOf(kind))
            readout->SetText(LangText(kTextNoValue));
    }
    // The state code is sent last, after the read-outs and progress line are updated.
    SendCode(kind, step);
}

void CCtrlPanel::OnRunNotice(CRunKind kind, CRunNotice notice) {
    // An ended run's read-outs are back before its box says how it ended.
    if (notice == CRunNotice::kEndedNormally || notice == CRunNotice::kEndedOnFailure)
        link_.Back(kind);
    // Each notice is shown with the texts of the function it concerns.
    const CFunctionTexts& texts = Family().Info().TextsOf(kind);
    switch (notice) {
        case CRunNotice::kStartFailed:
            ErrorBox(texts.startFailure);
            break;
        case CRunNotice::kStopFailed:
            // A program that did not stop is an error; a manual function only a notice.
            kind == CRunKind::kProgram ? ErrorBox(texts.stopFailure) : Notice(texts.stopFailure);
            break;
        case CRunNotice::kEndedNormally:
            Notice(texts.endedNormally);
            break;
        case CRunNotice::kEndedOnFailure:
            ErrorBox(texts.endedOnFailure);
            break;
        case CRunNotice::kProgramStopped:
            Notice(kProgramStoppedText);
            break;
        case CRunNotice::kWaitTimedOut:
            // The program runs on: no box holds the window, the journal keeps the note.
            break;
    }
}

void CCtrlPanel::OnReading(CRunKind kind, int32_t first, int32_t second) {
    switch (kind) {
        case CRunKind::kSpeed:
            speed_.SetText(QString::number(first));
            speedReadout_.SetText(QString::number(second));
            break;
        case CRunKind::kTemp:
            ShowSecondSet(first);
            secondReadout_.SetText(Tenths(second));
            break;
        case CRunKind::kTimer:
            // Timer values are minutes. Example: 135 shows 2 in hours and 15 in minutes.
            hours_.SetText(QString::number(first / 60));
            minutes_.SetText(QString::number(first % 60));
            hoursReadout_.SetText(QString::number(second / 60));
            minutesReadout_.SetText(QString::number(second % 60));
            break;
        default:
            break;
    }
}

void CCtrlPanel::OnSample(const CRunSample& sample) {
    DrawSample(sample);
    progress_.OnSample();
}

// A gap before the sample leaves its seconds empty in the curves instead of joining
// across them.
void CCtrlPanel::DrawSample(const CRunSample& sample) {
    // Every line of both charts gets gapSeconds empty entries before the new sample is added.
    if (sample.gapSeconds > 0) {
        for (CGeneCrv* view : {&speedCrv_, &secondCrv_}) {
            for (int line = 0; line < view->LineCount(); ++line)
                view->AddGap(line, static_cast<size_t>(sample.gapSeconds), false);
        }
    }
    speedCrv_.AddSample(0, sample.setSpeed, false);
    speedCrv_.AddSample(1, sample.speed, true);
    // The auxiliary reading's state byte is recorded but not drawn.
    if (Family().Info().secondIsTemperature) {
        secondCrv_.AddSample(0, sample.secondSet / 10.0, false);
        secondCrv_.AddSample(1, sample.second / 10.0, true);
    } else {
        secondCrv_.AddSample(0, sample.second / 10.0, true);
    }
}

void CCtrlPanel::OnLinkState(CRunKind kind, int secondsLeft) {
    // kLinkRestored marks the end of an outage; any other value is the seconds left.
    if (secondsLeft == kLinkRestored) {
        link_.Back(kind);
    } else {
        link_.Lost(kind, LinkReadoutsOf(kind), LangText(kTextLinkLost));
    }
    progress_.Refresh();  // no sample comes meanwhile, but a program's clock runs on
}

void CCtrlPanel::OnProgramPosition(const CProgPosition&) {
    progress_.OnPosition();
}

// Told once; the run goes on.
void CCtrlPanel::OnJournalFailure(const std::string& reason) {
    ErrorBox(LangFormat(kTextJournalFailed, {reason}));
}

void CCtrlPanel::OnWaiting(bool waiting) {
    if (waiting) {
        // Replacing an existing cursor holder builds the new one before the old one is destroyed,
        // so the override cursors stay balanced.
        waiting_ = std::make_unique<CBusyCursor>();
    } else {
        waiting_.reset();
    }
}

void CCtrlPanel::ClearChartsForRun() {
    for (CGeneCrv* view : {&speedCrv_, &secondCrv_}) {
        // Both charts start empty, with their x range set to the family's chart time span.
        view->ClearAllLines(false);
        view->SetXMax(Family().Runs().CrvTimeSpan, true);
    }
}

// ---- Program list buttons

void CCtrlPanel::DeleteRows() {
    // An empty list and a list with no selection get different boxes, because DeleteSelectedRows
    // returns how many rows it removed.
    if (list_.RowCount() == 0) {
        ErrorBox(kNoRowsToDeleteText);
        return;
    }
    if (DeleteSelectedRows(list_) == 0) ErrorBox(kNoRowSelectedText);
}

void CCtrlPanel::SaveProgram() {
    if (list_.RowCount() == 0) {
        ErrorBox(kNothingToSaveText);
        return;
    }
    const CProgramCells cells = ListCells();
    std::string complaint;
    // The program is checked before the file dialog opens, so an invalid program never asks for a
    // path. A cancelled dialog gives an empty path and returns without a box.
    if (Family().CheckProgram(cells, &complaint) != 0) {
        ErrorBox(QString::fromStdString(complaint));
        return;
    }
    const QString extension = QString::fromLatin1(Family().Info().programExtension);
    CFileRequest request;
    request.save = true;
    request.filter = QStringLiteral("Experiment File(*.%1)|*.%1||").arg(extension);
    request.defaultSuffix = extension;
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return;
    if (Family().SaveProgram(cells, path.toStdString()) != 0) ErrorBox(kSaveFailedText);
}

void CCtrlPanel::OpenProgramFile() {
    const QString extension = QString::fromLatin1(Family().Info().programExtension);
    CFileRequest request;
    request.filter = QStringLiteral("Original data file(*.%1)|*.%1||").arg(extension);
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return;
    // When the file cannot be opened, the list keeps its rows.
    if (Family().OpenProgram(path.toStdString()) != 0) {
        ErrorBox(kTextProgramNotOpened);
        return;
    }
    std::vector<QStringList> rows;
    const std::vector<int> columns = CellColumns();
    for (const auto& cells : Family().ProgramCells()) {
        QStringList row;
        // Each row starts with one empty text per column. Column 0 gets the 1-based step number,
        // and each cell goes to its column from CellColumns. Cells beyond the number of columns
        // are dropped: with 3 cells and 2 columns, the third cell is ignored.
        for (int c = 0; c < list_.ColumnCount(); ++c)
            row << QString();
        row[0] = QString::number(rows.size() + 1);
        for (size_t i = 0; i < cells.size() && i < columns.size(); ++i)
            row[columns[i]] = QString::fromStdString(cells[i]);
        rows.push_back(row);
    }
    ReplaceRows(list_, rows);
}

void CCtrlPanel::ExportData() {
    // With no samples, the dialog never opens.
    if (controller_.SampleCount() == 0) {
        ErrorBox(kTextNoSamples);
        return;
    }
    CFileRequest request;
    request.save = true;
    request.filter = QStringLiteral("Data File(*.csv)|*.csv||");
    request.defaultSuffix = QStringLiteral("csv");
    // The dialog offers the instrument's name as the file's.
    const std::string& name = Family().Runs().instrumentName;
    if (!name.empty()) request.directory = QString::fromStdString(name) + QStringLiteral(".csv");
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return;
    if (controller_.ExportCsv(path.toStdString()) != 0) ErrorBox(kTextExportFailed);
}

// ---- Line toggles

void CCtrlPanel::ToggleLine(int index) {
    const bool shown = lineChecks_[index].Checked();
    // Checks 0 and 1 belong to the speed chart. Checks 2 and 3 go through SecondLineOfCheck with 0
    // or 1, so a family can map them to other lines.
    if (index < 2) {
        speedCrv_.SetLineVisible(index, shown, true);
    } else {
        secondCrv_.SetLineVisible(SecondLineOfCheck(index - 2), shown, true);
    }
}

// ---- Boxes

void CCtrlPanel::Notice(int textId) const {
    CMyTipDlg::ShowNotice(LangText(textId));
}

void CCtrlPanel::ErrorBox(int textId) const {
    ErrorBox(LangText(textId));
}

void CCtrlPanel::ErrorBox(const QString& text) const {
    CMyTipDlg::ShowError(text);
}

void CCtrlPanel::ApplyCapabilities(bool redraw) {
    // A run button is enabled only while the port is open and the family has that function.
    const bool connected = Connected();
    for (const CRunKind kind : kRunKinds)
        RunButton(kind).Enable(connected && Family().Has(kind), redraw);
    progress_.Refresh();
}

}  // namespace quorvel
