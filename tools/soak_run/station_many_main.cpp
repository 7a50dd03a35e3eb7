// quorvel-station-many MINUTES: eight simulated stirrers at one station on a display (a
// virtual one: run it under xvfb-run): magnetic stirrers of both command sets and with short
// replies, found by the start-up scan, and two overhead stirrers reconnected from the
// settings file. Each stirs, heats where it can and records for MINUTES; then the station's
// processor time, every instrument's samples and the memory it holds are printed as
// key=value lines. Exits 0 when every instrument was connected and sampled without a gap.
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>

#include "app/quorvel_app.h"
#include "app/quorvel_dlg.h"
#include "app/screen_scale.h"
#include "app/startup_connection.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "language/language_info.h"
#include "mag_sim_model.h"
#include "ohs_sim_model.h"
#include "panels/ohs_ctrl_dlg.h"
#include "panels/work_dlg.h"
#include "platform/clock.h"
#include "process_figures.h"
#include "sim_device.h"
#include "station_events.h"
#include "station_look.h"
#include "widgets/dialog_owner.h"
#include "widgets/my_bt.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_ed.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/tip_presenter.h"
#include "widgets/ui_scale.h"
#include "widgets/window_id.h"

namespace quorvel::soak {

namespace {

// Magnetic: C set, C set, B set, B set with short replies, C set, C set without heater.
constexpr int kMagModels[] = {9, 8, 0, 2, 11, 5};
// Overhead: C set with levels, B set.
constexpr int kOhsModels[] = {3, 1};
// Must equal the entries of kMagModels plus kOhsModels. Passing needs this many open ports, and
// the per-instrument memory is divided by it.
constexpr int kInstruments = 8;

// Adds user and system time; for example, 2 s 500000 µs plus 0 s 250000 µs gives 2.75.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Starts stirring, heating where the model has it, and a recording from the panel.
void StartRuns(CCtrlPanel& panel, bool magnetic) {
    FindById<CMyEd>(&panel, CCtrlPanel::kSpeedField)->SetText(QStringLiteral("300"));
    if (magnetic) {
        FindById<CMyEd>(&panel, CMagCtrlDlg::kTempField)->SetText(QStringLiteral("45"));
        FindById<CMyCb>(&panel, CMagCtrlDlg::kHeatModeSelector)->SelectItem(0);
    } else {
        FindById<CMyCb>(&panel, COverheadCtrlDlg::kLevelSelector)->SelectItem(0);
    }
    // Buttons shown disabled are skipped, so a model lacking a function is not sent that command.
    for (const int id :
         {int{CCtrlPanel::kSpeedRun}, int{CCtrlPanel::kSecondRun}, int{CCtrlPanel::kRecordRun}}) {
        if (FindById<CMyBt>(&panel, id)->State() != CMyBt::kDisabled) panel.OnCommand(id);
    }
}

// Seconds of the recording that have no sample.
template <class Exp>
int MissingSeconds(const Exp& exp) {
    // With fewer than two samples there is no span, and -1 marks it.
    if (exp.TimeLog.size() < 2) return -1;
    const std::set<int64_t> seconds(exp.TimeLog.begin(), exp.TimeLog.end());
    // Seconds spanned minus distinct seconds seen; for example, first 10 and last 19 with 8
    // distinct seconds gives 2.
    return static_cast<int>(exp.TimeLog.back() - exp.TimeLog.front() + 1) -
           static_cast<int>(seconds.size());
}

int Run(double minutes) {
    // Taken before any device or window exists, as the baseline for per-instrument memory.
    const CProcessFigures empty = MeasureProcess();
    std::vector<std::unique_ptr<sim::CSimDevice>> devices;
    for (const int model : kMagModels)
        devices.push_back(std::make_unique<sim::CSimDevice>(
            std::make_unique<sim::CMagSimModel>(model), sim::CSimOptions{}));
    for (const int model : kOhsModels)
        devices.push_back(std::make_unique<sim::CSimDevice>(
            std::make_unique<sim::COhsSimModel>(model), sim::CSimOptions{}));
    std::vector<std::string> ports;
    for (const auto& device : devices) {
        // Exit code 3 marks a setup failure, apart from 1 for a failed check and 2 for usage.
        if (device->Start() != 0) return 3;
        ports.push_back(device->PortPath());
    }
    const QTemporaryDir settings;
    const std::string dir = settings.path().toStdString() + "/";
    // ports[6] and ports[7] are the overhead devices, pushed after the six magnetic ones; the
    // settings file reconnects them.
    std::ofstream(dir + "SoftParameter.ini")
        << "[OverheadStir]\nOS_Port=" << ports[6] << "\nOS_Model=" << kOhsModels[0]
        << "\n[OverheadStir2]\nOS_Port=" << ports[7] << "\nOS_Model=" << kOhsModels[1] << "\n";
    CQuorvelApp app;
    app.LangInfo = CLanguageInfo::GetInstance();
    app.LangInfo->language = 1;
    app.ProgDir = dir;
    app.Places.configDir = dir;
    app.Places.logDir = dir + "log/";
    app.Places.journalDir = dir + "runs/";
    for (CExpBase* exp : {static_cast<CExpBase*>(app.g_ExpList.Magnetic()),
                          static_cast<CExpBase*>(app.g_ExpList.Overhead())}) {
        auto& runs = dynamic_cast<CExpRuns&>(*exp);
        runs.journalFolder = app.Places.journalDir;
        dynamic_cast<CFrameComProc&>(*exp).logDir = app.Places.logDir;
    }
    // The scan offers only the six magnetic ports, so the overhead stirrers connect only through
    // the settings file.
    const std::vector<std::string> magPorts(ports.begin(), ports.begin() + 6);
    app.g_ExpList.Magnetic()->listPorts = [magPorts] { return magPorts; };
    if (!ConnectAtStartup(app.g_ExpList, dir)) return 3;
    CSoakPresenter boxes;
    // For the rest of Run, boxes are answered and counted instead of shown.
    const CTipPresenterScope answers(boxes);
    CQuorvelDlg window(app);
    SetDialogOwner(&window);
    window.show();
    RunEvents(1000);
    CWorkDlg& work = window.WorkPage();
    int connected = 0;
    for (int i = 0; i < app.g_ExpList.Count(); ++i) {
        // Connection is counted once, here, before the runs start.
        connected += dynamic_cast<CFrameComProc&>(*app.g_ExpList.At(i)).IsPortOpen() ? 1 : 0;
        work.ShowInstrument(i);
        StartRuns(work.Panel(i), dynamic_cast<CMagExp*>(app.g_ExpList.At(i)) != nullptr);
    }
    work.ShowInstrument(CWorkDlg::kMagnetic);
    // Lets the runs get under way before the running figures are taken.
    RunEvents(3000);
    const CProcessFigures running = MeasureProcess();
    const double cpuStart = CpuSeconds();
    const int64_t start = MonotonicMs();
    // The event loop runs in 200 ms slices so the station keeps sampling until the minutes are up.
    while (MonotonicMs() - start < static_cast<int64_t>(minutes * 60000))
        RunEvents(200);
    const double wall = (MonotonicMs() - start) / 1000.0;
    const double cpu = CpuSeconds() - cpuStart;
    const CProcessFigures after = MeasureProcess();

    int minSamples = -1, maxSamples = 0, missing = 0;
    for (int i = 0; i < app.g_ExpList.Count(); ++i) {
        int samples = 0, lost = 0;
        if (const auto* mag = dynamic_cast<const CMagExp*>(app.g_ExpList.At(i))) {
            samples = static_cast<int>(mag->TimeLog.size());
            lost = MissingSeconds(*mag);
        } else if (const auto* ohs = dynamic_cast<const COhSExp*>(app.g_ExpList.At(i))) {
            samples = static_cast<int>(ohs->TimeLog.size());
            lost = MissingSeconds(*ohs);
        }
        std::printf("instrument%d_samples=%d\ninstrument%d_missing_seconds=%d\n", i, samples, i,
                    lost);
        // -1 means no instrument has been seen yet, so the first one sets the minimum.
        minSamples = minSamples < 0 ? samples : std::min(minSamples, samples);
        maxSamples = std::max(maxSamples, samples);
        // An instrument with fewer than two samples adds 1000000, which fails the run and stands
        // out in missing_seconds.
        missing += lost < 0 ? 1000000 : lost;
    }
    window.CloseStation(false);
    SetDialogOwner(nullptr);
    // Percent of one core; for example, 6 s of processor time over 600 s is 1.00, and several busy
    // threads can exceed 100.
    const double percent = 100.0 * cpu / wall;
    std::printf("instruments=%d\nconnected=%d\nseconds=%.0f\ncpu_percent_of_one_core=%.2f\n",
                app.g_ExpList.Count(), connected, wall, percent);
    std::printf("samples_min=%d\nsamples_max=%d\nmissing_seconds=%d\nerror_boxes=%d\n", minSamples,
                maxSamples, missing, boxes.errors);
    // The per-instrument figure spreads all growth since the empty baseline, including the
    // window's own, over the eight.
    std::printf(
        "resident_before_bytes=%lld\nresident_running_bytes=%lld\n"
        "resident_after_bytes=%lld\nresident_per_instrument_bytes=%lld\nthreads=%d\n",
        static_cast<long long>(empty.residentBytes), static_cast<long long>(running.residentBytes),
        static_cast<long long>(after.residentBytes),
        static_cast<long long>((after.residentBytes - empty.residentBytes) / kInstruments),
        running.Threads());
    // simplified() folds the text's whitespace so the error stays on one key=value line.
    if (boxes.errors > 0)
        std::printf("last_error=%s\n", boxes.lastError.simplified().toStdString().c_str());
    // Exits 0 only when all eight were connected, no second was missing and no error box appeared.
    return connected == kInstruments && missing == 0 && boxes.errors == 0 ? 0 : 1;
}

}  // namespace

}  // namespace quorvel::soak

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Any argument count other than one gives 0, which leads to the usage message.
    const double minutes = argc == 2 ? std::atof(argv[1]) : 0;
    if (minutes <= 0) {
        std::fprintf(stderr, "Usage: quorvel-station-many MINUTES\n");
        return 2;
    }
    quorvel::soak::PrepareStationLook();
    return quorvel::soak::Run(minutes);
}
