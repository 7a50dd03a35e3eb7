/*
 * Drives the magnetic panel through its own commands, alternating program runs and two-minute
 * recordings. Serve is called repeatedly: it notices a run that ended by itself, stops a recording
 * that has run its time, and starts the next kind. It also counts the seconds in which the speed
 * read-out shows the link-lost text. Start records each accepted run's journal path, and
 * WorkersLeft counts the experiment's worker slots that are still set.
 */
#include "station_driver.h"

#include "engine/experiment/mag_exp.h"
#include "language/text_ids.h"
#include "panels/mag_ctrl_dlg.h"
#include "platform/clock.h"
#include "widgets/lang_text.h"
#include "widgets/window_id.h"

namespace quorvel::soak {

namespace {

constexpr int kSteps = 12;
// A recording running longer than 120000 ms (two minutes) is stopped by Serve.
constexpr int64_t kRecordingMs = 120000;

int ButtonOf(CRunKind kind) {
    return kind == CRunKind::kProgram ? CCtrlPanel::kProgramRun : CCtrlPanel::kRecordRun;
}

}  // namespace

CStationDriver::CStationDriver(CMagCtrlDlg& panel, CMagExp& exp)
    : panel_(panel), exp_(exp), lostText_(LangText(kTextLinkLost)) {}

void CStationDriver::FillProgram() {
    CMyEditLst& list = panel_.StepList();
    for (int i = 0; i < kSteps; ++i) {
        list.InsertRow(i);
        // Cells grow with the step: i=0 gives 200 and 30, and i=11 gives 1300 and 74.
        const QStringList cells = {QString::number(i + 1),         QStringLiteral("00:00:40"),
                                   QString::number(200 + 100 * i), QString::number(30 + 4 * i),
                                   QStringLiteral("FALSE"),        QString(),
                                   QStringLiteral("00:00:05"),     QStringLiteral("1")};
        for (int c = 0; c < cells.size(); ++c)
            list.SetCellText(cells[c], i, c, false);
    }
}

bool CStationDriver::Busy(CRunKind kind) const {
    return panel_.GroupBusy(kind);
}

void CStationDriver::Start(CRunKind kind) {
    panel_.OnCommand(ButtonOf(kind));
    // A refused start leaves next_ unchanged, so the same kind is tried again on a later Serve.
    if (!Busy(kind)) return;  // refused: told in a box, tried again later
    running_ = kind;
    anyRunning_ = true;
    startedMs_ = MonotonicMs();
    exp_.journal.WaitIdle();  // its file is made
    journals.push_back(exp_.journal.CsvPath());
    // Only accepted starts switch the kind, which keeps program and recording alternating.
    next_ = kind == CRunKind::kProgram ? CRunKind::kRecord : CRunKind::kProgram;
}

void CStationDriver::Serve(bool mayStart) {
    if (anyRunning_ && !Busy(running_)) anyRunning_ = false;  // it ended by itself
    if (anyRunning_ && running_ == CRunKind::kRecord && MonotonicMs() - startedMs_ > kRecordingMs)
        Stop();
    if (!anyRunning_ && mayStart) Start(next_);
    const auto* readout = FindById<CMySt>(&panel_, CCtrlPanel::kSpeedReadout);
    const int64_t second = MonotonicMs() / 1000;
    // lastLostSecond_ makes the count rise at most once per clock second, however often Serve runs
    // within it.
    if (readout != nullptr && readout->Text() == lostText_ && second != lastLostSecond_) {
        lastLostSecond_ = second;
        ++lostSeconds;
    }
}

void CStationDriver::Stop() {
    // The button that started the run is pressed again, and only while the group is still busy.
    if (anyRunning_ && Busy(running_)) panel_.OnCommand(ButtonOf(running_));
    anyRunning_ = false;
}

int CStationDriver::WorkersLeft() const {
    int left = 0;
    for (const auto* slot : {&exp_.SpeedThread, &exp_.TemThread, &exp_.TimerThread,
                             &exp_.RecordThread, &exp_.ProgThread}) {
        left += *slot ? 1 : 0;
    }
    return left;
}

}  // namespace quorvel::soak
