// quorvel-soak MINUTES: an unattended soak of the engine against the simulator. A long
// step program (and, between programs, a recording) runs as the station runs it, with
// the panel's part played here: every sample goes into the run data and its journal.
// Faults are injected on a schedule. At the end it prints key=value lines and exits 0
// when every check passed.
#include <stdlib.h>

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
#include "journal_gaps.h"
#include "mag_sim_model.h"
#include "platform/clock.h"
#include "platform/local_time.h"
#include "process_figures.h"
#include "sim_device.h"

namespace quorvel::soak {

namespace {

constexpr int kModel = 9;
constexpr int kSteps = 12;
constexpr int64_t kRecordingMs = 120000;
constexpr int kPollMs = 100;

struct COptions {
    double minutes = 0;
    int graceSeconds = 60;
    std::string journal;  // a fresh temporary folder when not given
    unsigned seed = 1;
};

bool ParseOptions(int argc, char** argv, COptions* options) {
    if (argc < 2) return false;
    options->minutes = std::atof(argv[1]);
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--grace") {
            options->graceSeconds = std::atoi(argv[i + 1]);
        } else if (name == "--journal") {
            options->journal = std::string(argv[i + 1]) + "/";
        } else if (name == "--seed") {
            options->seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        } else {
            return false;
        }
    }
    if (options->journal.empty()) {
        char pattern[] = "/tmp/quorvel-soak-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        options->journal = std::string(pattern) + "/";
    }
    return options->minutes > 0;
}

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

void Print(const char* key, int64_t value) {
    std::printf("%s=%lld\n", key, static_cast<long long>(value));
}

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
    const CProcessFigures after = MeasureProcess();
    const bool answers = exp.Handshake() == 0;

    CJournalCheck total;
    bool parses = true;
    for (const std::string& journal : panel.journals) {
        const CJournalCheck c = CheckJournal(journal, faults.Windows());
        total.samples += c.samples;
        total.gaps += c.gaps;
        total.unexplainedGaps += c.unexplainedGaps;
        parses = parses && c.parses;
    }
    const double hours = (options.minutes - 1.0) / 60.0;
    const int64_t growth =
        firstMinute.residentBytes == 0 ? 0 : after.residentBytes - firstMinute.residentBytes;
    const double perHour = hours > 0 ? static_cast<double>(growth) / (1 << 20) / hours : 0.0;
    // Short soaks: the allocator's first pages dominate, so a small absolute growth passes.
    const bool memoryOk = perHour <= 5.0 || growth <= (1 << 20);
    const bool pass = answers && parses && total.unexplainedGaps == 0 && panel.failedRuns == 0 &&
                      memoryOk && after.threads == before.threads &&
                      after.openFiles == before.openFiles && total.samples > 0;
    std::printf("minutes=%.1f\n", options.minutes);
    Print("grace_seconds", options.graceSeconds);
    Print("faults_injected", static_cast<int64_t>(faults.Windows().size()));
    Print("runs", static_cast<int64_t>(panel.journals.size()));
    Print("runs_failed", panel.failedRuns);
    Print("connection_lost_messages", panel.lostMessages);
    Print("samples", total.samples);
    Print("gaps", total.gaps);
    Print("gaps_outside_faults", total.unexplainedGaps);
    Print("journals_parse", parses ? 1 : 0);
    Print("answers", answers ? 1 : 0);
    Print("rss_after_first_minute_kib", firstMinute.residentBytes / 1024);
    Print("rss_end_kib", after.residentBytes / 1024);
    std::printf("rss_growth_mib_per_hour=%.2f\n", perHour);
    Print("threads_before", before.threads);
    Print("threads_after", after.threads);
    Print("fds_before", before.openFiles);
    Print("fds_after", after.openFiles);
    std::printf("journal_folder=%s\n", options.journal.c_str());
    std::printf("result=%s\n", pass ? "pass" : "fail");
    return pass ? 0 : 1;
}

}  // namespace

}  // namespace quorvel::soak

int main(int argc, char** argv) {
    quorvel::soak::COptions options;
    if (!quorvel::soak::ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "Usage: quorvel-soak MINUTES [--grace SECONDS] [--journal FOLDER] "
                     "[--seed N]\n");
        return 2;
    }
    return quorvel::soak::Soak(options);
}
