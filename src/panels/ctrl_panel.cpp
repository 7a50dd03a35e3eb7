#include "panels/ctrl_panel.h"

#include <algorithm>

#include "engine/run_journal.h"
#include "engine/run_texts.h"
#include "engine/worker_messages.h"
#include "panels/busy_cursor.h"
#include "panels/step_list_rows.h"
#include "platform/clock.h"
#include "widgets/control_messages.h"
#include "widgets/file_presenter.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

namespace {

constexpr int kIdleReadoutText = 14;
constexpr int kEmptyProgramText = 149;
constexpr int kStopQuestionText = 165;
constexpr int kProgramStoppedText = 97;
constexpr int kNoRowsToDeleteText = 136;
constexpr int kNoRowSelectedText = 137;
constexpr int kNothingToSaveText = 142;
constexpr int kSaveFailedText = 143;
constexpr int kOpenFailedText = 144;
constexpr int kNoSamplesText = 155;
constexpr int kExportFailedText = 160;
// The grace period is at most a day; a clock jump must not fill the curves.
constexpr int64_t kMaxGapPositions = 24 * 3600;

// The group a start/stop button or a worker's end message belongs to; -1 for none.
int GroupOfButton(int id) {
    switch (id) {
        case CCtrlPanel::kSpeedRun:
            return 0;
        case CCtrlPanel::kSecondRun:
            return 1;
        case CCtrlPanel::kTimerRun:
            return 2;
        case CCtrlPanel::kRecordRun:
            return 3;
        case CCtrlPanel::kProgramRun:
            return 4;
        default:
            return -1;
    }
}

int GroupOfEndMessage(unsigned msg) {
    switch (msg) {
        case WM_SPEED_RUN_END:
            return 0;
        case WM_TEMP_RUN_END:
            return 1;
        case WM_TIMER_RUN_END:
            return 2;
        case WM_RECORD_END:
            return 3;
        case WM_PROGRAM_END:
            return 4;
        default:
            return -1;
    }
}

}  // namespace

CCtrlPanel::CCtrlPanel(CEditModeAbs& owner, QWidget* parent)
    : CMyBaseDlg(Kind::ChildPage, parent), owner_(owner) {}

void CCtrlPanel::OnCommand(int id) {
    const int group = GroupOfButton(id);
    if (group >= 0) {
        ToggleFunction(GroupAt(group));
        return;
    }
    if (id >= kSpeedLine0 && id <= kSecondLine1) {
        ToggleLine(id - kSpeedLine0);
        return;
    }
    switch (id) {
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
    const int ended = GroupOfEndMessage(msg);
    if (ended >= 0) {
        WorkerEnded(GroupAt(ended));
        return 0;
    }
    switch (msg) {
        case WM_SPEED_DATA:
            speed_.SetText(QString::number(static_cast<int>(wParam)));
            speedReadout_.SetText(QString::number(static_cast<int>(lParam)));
            return 0;
        case WM_TEMP_DATA:
            ShowSecondData(wParam, lParam);
            return 0;
        case WM_TIMER_DATA:
            hours_.SetText(QString::number(static_cast<int>(wParam) / 60));
            minutes_.SetText(QString::number(static_cast<int>(wParam) % 60));
            hoursReadout_.SetText(QString::number(static_cast<int>(lParam) / 60));
            minutesReadout_.SetText(QString::number(static_cast<int>(lParam) % 60));
            return 0;
        case WM_RECORD_DATA:
            MarkGapInCharts();
            TakeSample(wParam, lParam);
            progress_.OnSample();
            TellJournalFailure();
            return 0;
        case WM_PROG_POSITION:
            progress_.OnPosition(wParam, lParam);
            return 0;
        case WM_LINK_STATE:
            ShowLinkState(static_cast<unsigned>(wParam), lParam);
            progress_.Refresh();  // no sample comes meanwhile, but a program's clock runs on
            return 0;
        case kMsgTextSet:
            if (static_cast<int>(wParam) != ModelTag()) return 2;
            OnModelChosen(model_.SelectedIndex());
            return 0;
        default:
            return CMyBaseDlg::OnWindowMessage(msg, wParam, lParam);
    }
}

// ---- State codes

int CCtrlPanel::SetEditMode(int code, bool redraw) {
    if (code == code_) return 1;
    code_ = code;
    if (code == 0) return 2;
    const int group = GroupIndexOf(code);
    if (group >= 0) ApplyGroupCode(GroupAt(group), StepOf(code));
    ApplyAcrossGroups();
    model_.setEnabled(!AnyBusy());
    if (redraw) update();
    return 0;
}

void CCtrlPanel::ApplyGroupCode(CPanelGroup group, int step) {
    busy_[Index(group)] = StepBusy(step);
    CMyRunStopBt& button = RunButton(group);
    button.SetMode(StepButtonMode(step));
    button.Enable(StepButtonEnabled(step));
    for (QWidget* input : GroupInputs(group))
        input->setEnabled(!StepBusy(step));
    // The line and the running step's row go when the program ends or is stopped.
    if (group == CPanelGroup::kProgram && !StepBusy(step)) progress_.End();
}

void CCtrlPanel::ApplyAcrossGroups() {
    const bool manualBusy = busy_[0] || busy_[1] || busy_[2] || busy_[3];
    if (manualBusy) {
        RunButton(CPanelGroup::kProgram).Enable(false);
    } else if (busy_[Index(CPanelGroup::kProgram)]) {
        for (int i = 0; i < Index(CPanelGroup::kProgram); ++i)
            run_[i].Enable(false);
    } else {
        for (int i = 0; i < kPanelGroupCount; ++i) {
            if (Capable(GroupAt(i))) run_[i].Enable(true);
        }
    }
}

std::vector<QWidget*> CCtrlPanel::GroupInputs(CPanelGroup group) {
    switch (group) {
        case CPanelGroup::kSpeed:
            return {&speed_};
        case CPanelGroup::kTemp:
            return SecondInputs();
        case CPanelGroup::kTimer:
            return {&hours_, &minutes_};
        case CPanelGroup::kRecord:
            return {};
        case CPanelGroup::kProgram:
            break;
    }
    // Save and export stay usable while a program runs.
    return {&addRow_, &deleteRows_, &open_};
}

std::vector<CMySt*> CCtrlPanel::LinkReadoutsOf(CPanelGroup group) {
    if (group == CPanelGroup::kRecord || group == CPanelGroup::kProgram)
        return {&speedReadout_, &secondReadout_};
    return ReadoutsOf(group);
}

std::vector<CMySt*> CCtrlPanel::ReadoutsOf(CPanelGroup group) {
    switch (group) {
        case CPanelGroup::kSpeed:
            return {&speedReadout_};
        case CPanelGroup::kTemp:
            return {&secondReadout_};
        case CPanelGroup::kTimer:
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

void CCtrlPanel::SendCode(CPanelGroup group, CStateStep step) {
    owner_.SetEditMode(StateCode(group, step), true);
}

QString CCtrlPanel::Tenths(intptr_t tenths) {
    return QString::number(static_cast<double>(tenths) / 10.0, 'f', 1);
}

// ---- Manual functions

void CCtrlPanel::ToggleFunction(CPanelGroup group) {
    const bool start = RunButton(group).Mode() == 1;
    if (group == CPanelGroup::kProgram) {
        start ? StartProgram() : StopProgram();
    } else {
        start ? StartFunction(group) : StopFunction(group);
    }
}

void CCtrlPanel::StartFunction(CPanelGroup group) {
    QString complaint;
    if (!StoreRequest(group, &complaint)) {
        ErrorBox(complaint);
        return;
    }
    SendCode(group, kStepStartRequested);
    if (group == CPanelGroup::kRecord) ClearChartsForRun();
    if (StartRun(group) != 0) {
        ErrorBox(TextsOf(group).startFailure);
        SendCode(group, kStepIdle);
        return;
    }
    SendCode(group, kStepRunning);
    TellJournalFailure();
}

void CCtrlPanel::StopFunction(CPanelGroup group) {
    SendCode(group, kStepStopRequested);
    if (StopWaiting(group) == 0) {
        link_.Back(group);
        for (CMySt* readout : ReadoutsOf(group))
            readout->SetText(LangText(kIdleReadoutText));
        SendCode(group, kStepStopped);
        return;
    }
    SendCode(group, kStepRunning);
    Notice(TextsOf(group).stopFailure);
}

int CCtrlPanel::StopWaiting(CPanelGroup group) {
    const CBusyCursor busy;
    return StopRun(group);
}

void CCtrlPanel::WorkerEnded(CPanelGroup group) {
    int outcome = 0;
    {
        const CBusyCursor busy;
        outcome = JoinEnded(group);
    }
    link_.Back(group);
    const CGroupTexts texts = TextsOf(group);
    if (outcome != 0) {
        ErrorBox(texts.endedOnFailure);
    } else {
        Notice(texts.endedNormally);
    }
    SendCode(group, kStepEnded);
}

void CCtrlPanel::ClearChartsForRun() {
    for (CGeneCrv* view : {&speedCrv_, &secondCrv_}) {
        view->ClearAllLines(false);
        view->SetXMax(CrvTimeSpan(), true);
    }
    gapPending_ = false;
    lastSampleMs_ = -1;
}

void CCtrlPanel::ShowLinkState(unsigned endMessage, intptr_t secondsLeft) {
    const int index = GroupOfEndMessage(endMessage);
    if (index < 0) return;
    const CPanelGroup group = GroupAt(index);
    if (secondsLeft == kLinkBack) {
        link_.Back(group);
        return;
    }
    link_.Lost(group, LinkReadoutsOf(group), LangText(kTextLinkLost));
    if (group == CPanelGroup::kRecord || group == CPanelGroup::kProgram) gapPending_ = true;
}

void CCtrlPanel::MarkGapInCharts() {
    const int64_t now = MonotonicMs();
    if (gapPending_ && lastSampleMs_ >= 0) {
        // The positions of the whole seconds that passed without a sample.
        const int64_t seconds = (now - lastSampleMs_ + 500) / 1000;
        const auto empty =
            static_cast<size_t>(std::clamp<int64_t>(seconds - 1, 1, kMaxGapPositions));
        for (CGeneCrv* view : {&speedCrv_, &secondCrv_}) {
            for (int line = 0; line < view->LineCount(); ++line)
                view->AddGap(line, empty, false);
        }
    }
    gapPending_ = false;
    lastSampleMs_ = now;
}

void CCtrlPanel::TellJournalFailure() {
    std::string reason;
    if (RunJournal().TakeFailureNotice(&reason)) ErrorBox(LangFormat(kTextJournalFailed, {reason}));
}

// ---- Program run

void CCtrlPanel::StartProgram() {
    if (list_.RowCount() == 0) {
        ErrorBox(kEmptyProgramText);
        return;
    }
    QString complaint;
    if (!CheckRows(&complaint)) {
        ErrorBox(complaint);
        return;
    }
    CopyRowsToRunProgram();
    SendCode(CPanelGroup::kProgram, kStepStartRequested);
    ClearChartsForRun();
    if (StartRun(CPanelGroup::kProgram) != 0) {
        ErrorBox(TextsOf(CPanelGroup::kProgram).startFailure);
        SendCode(CPanelGroup::kProgram, kStepIdle);
        return;
    }
    progress_.Begin(PlanOfRows());
    SendCode(CPanelGroup::kProgram, kStepRunning);
    TellJournalFailure();
}

void CCtrlPanel::StopProgram() {
    SendCode(CPanelGroup::kProgram, kStepStopRequested);
    if (CMyTipDlg::AskYesNo(LangText(kStopQuestionText)) != CMyTipDlg::kYes) {
        // The worker may have ended while the question was open; its end message follows.
        if (RunButton(CPanelGroup::kProgram).Mode() == 2) {
            SendCode(CPanelGroup::kProgram, kStepRunning);
        }
        return;
    }
    if (StopWaiting(CPanelGroup::kProgram) == 0) {
        link_.Back(CPanelGroup::kProgram);
        SendCode(CPanelGroup::kProgram, kStepStopped);
        Notice(kProgramStoppedText);
        return;
    }
    SendCode(CPanelGroup::kProgram, kStepRunning);
    ErrorBox(TextsOf(CPanelGroup::kProgram).stopFailure);
}

// ---- Program list buttons

void CCtrlPanel::DeleteRows() {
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
    QString complaint;
    if (!CheckRows(&complaint)) {
        ErrorBox(complaint);
        return;
    }
    CFileRequest request;
    request.save = true;
    request.filter = QStringLiteral("Experiment File(*.%1)|*.%1||").arg(ProgramExtension());
    request.defaultSuffix = ProgramExtension();
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return;
    if (SaveRows(path) != 0) ErrorBox(kSaveFailedText);
}

void CCtrlPanel::OpenProgramFile() {
    CFileRequest request;
    request.filter = QStringLiteral("Original data file(*.%1)|*.%1||").arg(ProgramExtension());
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return;
    if (OpenProgram(path) != 0) {
        ErrorBox(kOpenFailedText);
        return;
    }
    FillRowsFromProgram();
}

void CCtrlPanel::ExportData() {
    if (RunDataCount() == 0) {
        ErrorBox(kNoSamplesText);
        return;
    }
    CFileRequest request;
    request.save = true;
    request.filter = QStringLiteral("Data File(*.csv)|*.csv||");
    request.defaultSuffix = QStringLiteral("csv");
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return;
    if (ExportRunData(path) != 0) ErrorBox(kExportFailedText);
}

// ---- Line toggles

void CCtrlPanel::ToggleLine(int index) {
    const bool shown = lineChecks_[index].Checked();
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
    const bool connected = Connected();
    for (int i = 0; i < kPanelGroupCount; ++i) {
        run_[i].Enable(connected && Capable(GroupAt(i)), redraw);
    }
    progress_.Refresh();
}

}  // namespace quorvel
