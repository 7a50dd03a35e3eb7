#include "cli/run_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cli/connect_instrument.h"
#include "cli/run_report.h"
#include "device/frame_com_proc.h"
#include "engine/control/alarm_text.h"
#include "engine/experiment/exp_runs.h"
#include "language/language_info.h"
#include "language/text_ids.h"
#include "platform/clock.h"
#include "platform/stop_context.h"
#include "platform/worker_thread.h"

namespace quorvel::cli {

namespace {

constexpr int kPollMs = 100;
constexpr int kSignalPollMs = 50;

void Complain(const std::string& text) {
    std::fprintf(stderr, "quorvel-cli: %s\n", text.c_str());
}

std::string Text(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}

int ExitOf(CEnd end) {
    switch (end) {
        case CEnd::kCompleted:
            return kExitOk;
        case CEnd::kFailed:
            return kExitFailed;
        case CEnd::kAlarm:
            return kExitAlarm;
        case CEnd::kStopped:
            break;
    }
    return kExitStopped;
}

const char* NameOf(CEnd end) {
    switch (end) {
        case CEnd::kCompleted:
            return "completed";
        case CEnd::kFailed:
            return "failed";
        case CEnd::kAlarm:
            return "alarm";
        case CEnd::kStopped:
            break;
    }
    return "stopped";
}

}  // namespace

CRunSession::CRunSession(CRunInstrument& instrument, CTaskQueue& queue, const CPlan& plan,
                         const std::atomic<int>& signals)
    : instrument_(instrument),
      controller_(instrument.Controller()),
      queue_(queue),
      plan_(plan),
      signals_(signals),
      progress_(CProgressReport::ForStderr(instrument.Controller().Clock())) {
    controller_.AddObserver(this);
}

CRunSession::~CRunSession() {
    controller_.RemoveObserver(this);
}

int CRunSession::Run(const CProgramCells& program) {
    const int rc = Start(program);
    if (rc == CInstrumentController::kRefused) return kExitRefused;
    return Conclude(rc == CInstrumentController::kDone ? RunToEnd() : CEnd::kFailed);
}

CEnd CRunSession::RunToEnd() {
    std::printf("%s\n", instrument_.Columns());
    const int64_t deadline = MonotonicMs() + plan_.seconds * 1000;
    for (;;) {
        if (signals_ != 0) return StopNow(CEnd::kStopped);
        if (alarmStop_ && !ended_) return StopNow(CEnd::kAlarm);
        if (plan_.kind == CRunKind::kRecord && MonotonicMs() >= deadline)
            return StopNow(CEnd::kCompleted);
        queue_.RunNext(kPollMs);
        if (ended_) {
            progress_.Finish();
            return end_ == CEnd::kFailed ? Failed() : end_;
        }
    }
}

int CRunSession::Start(const CProgramCells& program) {
    std::string complaint;
    const int rc = plan_.kind == CRunKind::kProgram
                       ? controller_.StartProgram(program, &complaint)
                       : controller_.Start(CRunKind::kRecord, {}, &complaint);
    if (rc == CInstrumentController::kRefused) {
        Complain(complaint);
    } else if (rc != CInstrumentController::kDone) {
        Complain("the system refused a thread for the run");
    } else if (plan_.kind == CRunKind::kProgram) {
        progress_.Begin();
    }
    return rc;
}

// ---- What the controller tells

// A stop the tool did not ask for is the safe action of an alarm.
void CRunSession::OnRunStep(CRunKind kind, CRunStep step) {
    if (kind != plan_.kind) return;
    if (step == CRunStep::kStopped && !stopping_) {
        ended_ = true;
        end_ = CEnd::kAlarm;
    }
    if (step != CRunStep::kEnded) return;
    ended_ = true;
    end_ = controller_.OutcomeOf(kind) == 0 ? CEnd::kCompleted : CEnd::kFailed;
}

// A printed sample is on disk: a run killed after it loses nothing that was printed.
void CRunSession::OnSample(const CRunSample& sample) {
    controller_.WaitForJournal();
    progress_.Clear();
    instrument_.PrintSample(sample, stdout);
    std::fflush(stdout);
    progress_.OnSample();
}

// The other notices end the run; its end says how.
void CRunSession::OnRunNotice(CRunKind, CRunNotice notice) {
    if (notice != CRunNotice::kWaitTimedOut) return;
    progress_.Clear();
    Complain(Text(kTextWaitGaveUp));
    progress_.Refresh();
}

void CRunSession::OnLinkState(CRunKind, int secondsLeft) {
    progress_.Clear();
    if (secondsLeft == kLinkRestored) {
        Complain(Text(kTextLinkBack));
    } else {
        Complain(Text(kTextLinkLost) + " (" + std::to_string(secondsLeft) + " s left)");
    }
    progress_.Refresh();
}

void CRunSession::OnProgramPosition(const CProgPosition&) {
    progress_.OnPosition();
}

// Once per failure: the run goes on in memory.
void CRunSession::OnJournalFailure(const std::string& reason) {
    progress_.Clear();
    Complain("the run's journal cannot be written (" + reason +
             "); the run goes on, its samples are kept in memory");
}

void CRunSession::OnAlarm(const CAlarm& alarm, CAlarmEvent event) {
    if (event == CAlarmEvent::kAcknowledged) return;
    progress_.Clear();
    Complain((event == CAlarmEvent::kCleared ? "alarm over: " : "alarm: ") + AlarmText(alarm));
    progress_.Refresh();
    if (event == CAlarmEvent::kRaised && plan_.stopOnAlarm) alarmStop_ = true;
}

// ---- Ending

CEnd CRunSession::ReportFailure() {
    Complain("the run failed: " + ExchangeFailureText(instrument_.Channel().LastFailure()));
    return CEnd::kFailed;
}

// The worker ended on a failed command: say which, and switch a program off. The failure
// has had its retries and its grace period: each switch-off goes out once.
CEnd CRunSession::Failed() {
    ReportFailure();
    if (plan_.kind == CRunKind::kProgram) StopSequence(CSwitchOffTries::kOnce);
    return CEnd::kFailed;
}

CEnd CRunSession::StopNow(CEnd end) {
    progress_.Finish();
    StopSequence(CSwitchOffTries::kFull);
    // The run may have ended on its own while it was being stopped.
    queue_.RunPending();
    if (ended_ && end_ == CEnd::kFailed) return ReportFailure();
    // A deadline that came while a failing command waited out its time limits: the
    // stop kept the worker from reporting, but the failure came before it.
    if (end == CEnd::kCompleted && instrument_.Channel().LastExchange().result != 0)
        return ReportFailure();
    return end;
}

// Against a silent instrument the stop sequence waits out every time limit; a further
// signal meanwhile ends the tool without waiting. The first signal is the one that asked
// for the stop, if any did.
void CRunSession::StopSequence(CSwitchOffTries tries) {
    const int signalsBefore = std::min(signals_.load(), 1);
    const auto watcher = CWorkerThread::Start([this, signalsBefore] {
        while (SleepUnlessStopped(kSignalPollMs)) {
            if (signals_ > signalsBefore) EndAtOnce();
        }
        return 0;
    });
    CSwitchOff off;
    stopping_ = true;
    const int rc = controller_.Stop(plan_.kind, &off, tries);
    stopping_ = false;
    if (watcher) watcher->RequestStop();
    if (rc == -1) Complain("the channel stayed busy: the run was not stopped");
    if (const std::string text = SwitchOffText(off); !text.empty()) Complain(text);
}

// Leaves the stop sequence running and ends the process: it may be inside a time limit
// that nothing can cut short. The journal says that the run was cut off, not that it
// never ended.
void CRunSession::EndAtOnce() {
    Complain(
        "stopped at once: the instrument's state is unknown (motor and heater may still be "
        "on)");
    instrument_.Runs().journal.Close(kEndingInterrupted, {{"instrument_state", "unknown"}});
    const int status = Conclude(CEnd::kStopped);
    std::fflush(nullptr);
    std::_Exit(status);
}

int CRunSession::Conclude(CEnd end) {
    controller_.WaitForJournal();  // the journal is complete before the outcome is told
    std::printf("outcome=%s\n", NameOf(end));
    if (const std::string journal = controller_.JournalPath(); !journal.empty())
        std::printf("journal=%s\n", journal.c_str());
    std::fflush(stdout);
    const int csv = plan_.csv.empty() ? kExitOk : WriteCsv();
    return end == CEnd::kCompleted && csv != kExitOk ? csv : ExitOf(end);
}

int CRunSession::WriteCsv() {
    if (controller_.SampleCount() == 0) {
        Complain(Text(kTextNoSamples));
        return kExitCsv;
    }
    if (controller_.ExportCsv(plan_.csv) != 0) {
        Complain(Text(kTextExportFailed) + " (" + plan_.csv + ")");
        return kExitCsv;
    }
    return kExitOk;
}

}  // namespace quorvel::cli
