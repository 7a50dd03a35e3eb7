// How late the window thread gets while a recording's journal meets a slow disk: the
// magnetic panel, in its instrument page, records a simulated stirrer (paced at 9600 baud)
// through its record button; every sync of the journal takes 2 s (the journal's test hook),
// and the journal syncs every 5 s instead of every minute, so the start's sync, the timed
// ones and the closing sync all stall while samples arrive. A 10 ms timer on the window
// thread notes how late each tick is, from the record press until the closing sync is over.
//
//   build/bench/journal_stall [--seconds 20] [--stall-ms 2000] [--sync-every-ms 5000]
//
// Prints key=value lines: the ticks' lateness (max and when it came after the press, 99th
// percentile, median, ticks late by the target or more), the syncs that stalled, and the
// samples taken and found in the journal afterwards. Target: max under 20 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device/instrument_models.h"
#include "engine/control/instrument_controller.h"
#include "engine/experiment/mag_exp.h"
#include "engine/family/mag_family.h"
#include "engine/journal/unfinished_runs.h"
#include "language/language_info.h"
#include "mag_sim_model.h"
#include "panels/exp_ms_dlg.h"
#include "panels/window_thread.h"
#include "platform/remembered_settings.h"
#include "sim_device.h"
#include "widgets/font_faces.h"
#include "widgets/tip_presenter.h"

namespace {

using namespace quorvel;

constexpr int kModel = 9;
constexpr int kTickMs = 10;
constexpr int kWarmUpMs = 1000;
constexpr int kTargetMaxMs = 20;

struct COptions {
    int seconds = 20;
    int stallMs = 2000;
    int syncEveryMs = 5000;
};

// Counts the boxes the panel would show (a journal failure would be one) instead of
// showing them.
class CCountingPresenter : public CTipPresenter {
public:
    int Present(int /*form*/, const QString& /*text*/) override {
        ++shown;
        return 1;
    }
    int shown = 0;
};

// A 10 ms timer on the window thread: how much later than its interval each tick came,
// and when (seconds since Measure()); ticks before Measure() are not kept.
class CLatenessProbe {
public:
    CLatenessProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kTickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void Measure() { from_ = last_; }
    void Stop() { timer_.stop(); }
    // Called after each tick's measurement, on the window thread.
    std::function<void()> onTick;
    std::vector<double> latenessMs;
    double worstMs = 0;
    double worstAtS = 0;

private:
    void Tick() {
        const qint64 now = clock_.nsecsElapsed();
        const double late = std::max(0.0, static_cast<double>(now - last_) / 1e6 - kTickMs);
        if (from_ >= 0) {
            if (late > worstMs) {
                worstMs = late;
                worstAtS = static_cast<double>(now - from_) / 1e9;
            }
            latenessMs.push_back(late);
        }
        last_ = now;
        if (onTick) onTick();
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 from_ = -1;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

bool ReadOptions(int argc, char** argv, COptions* options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--seconds") == 0) {
            options->seconds = value;
        } else if (std::strcmp(argv[i], "--stall-ms") == 0) {
            options->stallMs = value;
        } else if (std::strcmp(argv[i], "--sync-every-ms") == 0) {
            options->syncEveryMs = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && options->seconds > 0 && options->stallMs >= 0 &&
           options->syncEveryMs > 0;
}

// The recording: pressed once the probe runs, pressed again right after a sample once the
// time is up (the worker then sleeps, so the stop takes no wait for the channel), and the
// probe runs on until the journal's closing sync must be over.
class CRecordingScenario {
public:
    CRecordingScenario(CMagCtrlDlg& panel, CMagExp& exp, const COptions& options)
        : panel_(panel), exp_(exp), options_(options) {}

    void Run() {
        probe_.onTick = [this] { Step(); };
        probe_.Start();
        clock_.start();
        QApplication::exec();
    }
    const CLatenessProbe& Probe() const { return probe_; }

private:
    void Step() {
        const qint64 ms = clock_.elapsed();
        if (!started_ && ms >= kWarmUpMs) {
            started_ = true;
            probe_.Measure();
            panel_.OnCommand(CCtrlPanel::kRecordRun);
        }
        const size_t samples = exp_.TimeLog.size();
        const bool fresh = samples != seen_;
        seen_ = samples;
        if (started_ && stoppedAt_ < 0 && fresh && ms >= kWarmUpMs + options_.seconds * 1000) {
            stoppedAt_ = ms;
            panel_.OnCommand(CCtrlPanel::kRecordRun);
        }
        if (stoppedAt_ >= 0 && ms >= stoppedAt_ + options_.stallMs + 1000) {
            probe_.Stop();
            QApplication::quit();
        }
    }

    CMagCtrlDlg& panel_;
    CMagExp& exp_;
    const COptions options_;
    CLatenessProbe probe_;
    QElapsedTimer clock_;
    bool started_ = false;
    size_t seen_ = 0;
    qint64 stoppedAt_ = -1;
};

// The experiment on the simulated stirrer, with the model applied as the panel applies it.
bool Connect(sim::CSimDevice& device, CMagExp& exp) {
    if (device.Start() != 0) {
        std::fprintf(stderr, "journal_stall: the simulated stirrer did not start\n");
        return false;
    }
    exp.SetPortName(device.PortPath());
    if (exp.OpenPort() != 0) {
        std::fprintf(stderr, "journal_stall: cannot open %s\n", device.PortPath().c_str());
        return false;
    }
    SetMagModel(exp, kModel);
    return true;
}

void PrintFigures(const COptions& options, const CLatenessProbe& probe, int syncs,
                  const CMagExp& exp, int boxes) {
    const std::vector<double>& lateness = probe.latenessMs;
    const auto late = std::count_if(lateness.begin(), lateness.end(),
                                    [](double ms) { return ms >= kTargetMaxMs; });
    std::printf("seconds=%d\nstall_ms=%d\nsync_every_ms=%d\n", options.seconds, options.stallMs,
                options.syncEveryMs);
    std::printf("ticks=%zu\nlateness_max_ms=%.2f\nlateness_max_at_s=%.2f\n", lateness.size(),
                probe.worstMs, probe.worstAtS);
    std::printf("lateness_p99_ms=%.2f\nlateness_median_ms=%.2f\nticks_over_target=%lld\n",
                Percentile(lateness, 0.99), Percentile(lateness, 0.5),
                static_cast<long long>(late));
    std::printf("stalled_syncs=%d\nsamples=%zu\njournal_samples=%lld\nboxes=%d\n", syncs,
                exp.TimeLog.size(),
                static_cast<long long>(CountJournalSamples(exp.journal.CsvPath())), boxes);
    std::printf("target_max_ms=%d\nmet=%s\n", kTargetMaxMs,
                probe.worstMs < kTargetMaxMs ? "yes" : "no");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    COptions options;
    if (!ReadOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: journal_stall [--seconds N] [--stall-ms MS] [--sync-every-ms MS]\n");
        return 2;
    }
    InstallFontFaces();
    CLanguageInfo::GetInstance()->language = 1;
    CCountingPresenter boxes;
    const CTipPresenterScope presenter(boxes);

    sim::CSimOptions wire;
    wire.pace = true;
    sim::CSimDevice device(std::make_unique<sim::CMagSimModel>(kModel), wire);
    const QTemporaryDir runs;
    std::atomic<int> syncs{0};
    CMagExp exp;
    if (!Connect(device, exp)) return 1;
    exp.journalFolder = runs.path().toStdString() + "/";
    exp.journal.SetSyncEveryMs(options.syncEveryMs);
    exp.journal.SetSyncHook([&syncs, stall = options.stallMs] {
        ++syncs;
        std::this_thread::sleep_for(std::chrono::milliseconds(stall));
    });

    // The magnetic instrument page, as the work page hosts it, owns the panel's state codes;
    // the instrument's controller handles its worker's messages on the window thread.
    CWindowThread windowThread;
    CInstrumentController controller(std::make_unique<CMagFamily>(exp), windowThread);
    CRememberedSettings remembered;
    const QTemporaryDir settings;
    CExpMSDlg page(controller, exp, remembered, settings.path().toStdString() + "/");
    page.InitDialog();
    page.resize(1920, 958);
    page.show();

    CRecordingScenario scenario(page.HostedPanel(), exp, options);
    scenario.Run();
    exp.journal.WaitIdle();
    PrintFigures(options, scenario.Probe(), syncs.load(), exp, boxes.shown);
    return 0;
}
