// quorvel-soak MINUTES: an unattended soak of the engine against the simulator. A long
// step program (and, between programs, a recording) runs as the station runs it, with
// the panel's part played here: every sample goes into the run data and its journal.
// Faults are injected on a schedule. At the end it prints key=value lines and exits 0
// when every check passed.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/message_queue.h"
#include "device/instrument_models.h"
#include "engine/mag_exp.h"
#include "engine/run_control.h"
#include "engine/worker_messages.h"
#include "fault_schedule.h"
#include "mag_sim_model.h"
#include "platform/clock.h"
#include "platform/local_time.h"
#include "process_figures.h"
#include "sim_device.h"
#include "soak_options.h"
#include "soak_report.h"

namespace quorvel::soak {

namespace {

constexpr int kModel = 9;
constexpr int kSteps = 12;
constexpr int64_t kRecordingMs = 120000;
constexpr int kPollMs = 100;

void AddProgram(CMagExp& exp) {
    for (int i = 0; i < kSteps; ++i) {
        exp.AppendStep(
            MagStepPrm{40.0f, 200 + 100 * i, 30.0f + 4.0f * static_cast<float>(i), 5.0f, 1});
    }
}

// Plays the panel for one instrument: starts runs, takes samples, joins ended workers.
class CPanel {
public:
    explicit CPanel(CMagExp& exp) : exp_(exp) {}

    void Start(CRunKind kind) {
        kind_ = kind;
        startedMs_ = MonotonicMs();
        if (StartMagRun(exp_, kind, &queue_) == 0) {
            exp_.journal.WaitIdle();  // its file is made
            journals.push_back(exp_.journal.CsvPath());
            running_ = true;
        }
    }

    // Takes the messages of the next kPollMs; starts the next run when one ended and
    // mayStart allows it.
    void Serve(bool mayStart) {
        while (const auto m = queue_.Take(kPollMs)) {
            if (m->msg == WM_RECORD_DATA) exp_.AppendSample(m->wParam, m->lParam, NowSeconds());
            if (m->msg == WM_LINK_STATE && m->lParam != kLinkBack) ++lostMessages;
            if (m->msg == WM_PROGRAM_END || m->msg == WM_RECORD_END) Ended(m->wParam);
        }
        if (running_ && kind_ == CRunKind::kRecord && MonotonicMs() - startedMs_ > kRecordingMs) {
            StopMagRun(exp_, kind_);
            running_ = false;
        }
        if (!running_ && mayStart) {
            Start(kind_ == CRunKind::kProgram ? CRunKind::kRecord : CRunKind::kProgram);
        }
    }

    void Stop() {
        if (running_) StopMagRun(exp_, kind_);
        running_ = false;
    }

    std::vector<std::string> journals;
    int failedRuns = 0;
    int lostMessages = 0;

private:
    void Ended(uintptr_t failed) {
        kind_ == CRunKind::kProgram ? exp_.JoinProgWorker() : exp_.JoinRecordWorker();
        failedRuns += failed != 0 ? 1 : 0;
        running_ = false;
    }

    CMagExp& exp_;
    cli::CMessageQueue queue_;
    CRunKind kind_ = CRunKind::kRecord;
    int64_t startedMs_ = 0;
    bool running_ = false;
};

int Soak(const COptions& options) {
    sim::CSimDevice device(std::make_unique<sim::CMagSimModel>(kModel), {});
    if (device.Start() != 0) return 3;
    CMagExp exp;
    exp.SetPortName(device.PortPath());
    if (exp.OpenPort() != 0) return 3;
    exp.stampedLog = 0;
    exp.OpenLog("soak");
    SetMagModel(exp, kModel);
    exp.linkGraceMs = options.graceSeconds * 1000;
    exp.journalFolder = options.journal;
    AddProgram(exp);
    const CProcessFigures before = MeasureProcess();

    CFaultSchedule faults(device, options.seed);
    CPanel panel(exp);
    panel.Start(CRunKind::kProgram);
    const int64_t start = MonotonicMs();
    const auto endMs = static_cast<int64_t>(options.minutes * 60000);
    CProcessFigures firstMinute{};
    for (int64_t elapsed = 0; elapsed < endMs; elapsed = MonotonicMs() - start) {
        faults.Tick(elapsed / 1000);
        panel.Serve(faults.Quiet(elapsed / 1000));
        if (firstMinute.residentBytes == 0 && elapsed >= 60000) firstMinute = MeasureProcess();
    }
    faults.Finish();
    while (!device.Present())
        SleepMs(kPollMs);
    panel.Stop();
    CSoakResult result;
    result.after = MeasureProcess();
    result.answers = exp.Handshake() == 0;
    result.before = before;
    result.firstMinute = firstMinute;
    result.faults = faults.Windows();
    result.journals = panel.journals;
    result.failedRuns = panel.failedRuns;
    result.extra = {{"connection_lost_messages", panel.lostMessages}};
    return ReportSoak(options, result) ? 0 : 1;
}

}  // namespace

}  // namespace quorvel::soak

int main(int argc, char** argv) {
    quorvel::soak::COptions options;
    if (!quorvel::soak::ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "Usage: quorvel-soak %s\n", quorvel::soak::kUsageOptions);
        return 2;
    }
    return quorvel::soak::Soak(options);
}
