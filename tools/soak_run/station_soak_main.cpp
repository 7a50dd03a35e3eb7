// quorvel-station-soak MINUTES: an unattended soak of the whole station on a display (a
// virtual one: tools/soak runs it under xvfb-run). The real main window drives the
// magnetic panel, which runs a program of many steps and recordings against the simulator
// (in this process, so the fault schedule reaches it) while faults are injected. Prints
// key=value lines and exits 0 when every check passed.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/quorvel_app.h"
#include "app/quorvel_dlg.h"
#include "app/screen_scale.h"
#include "app/startup_connection.h"
#include "engine/experiment/mag_exp.h"
#include "fault_schedule.h"
#include "language/language_info.h"
#include "mag_sim_model.h"
#include "panels/work_dlg.h"
#include "platform/clock.h"
#include "process_figures.h"
#include "sim_device.h"
#include "soak_options.h"
#include "soak_report.h"
#include "station_driver.h"
#include "station_events.h"
#include "station_look.h"
#include "widgets/dialog_owner.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/tip_presenter.h"
#include "widgets/ui_scale.h"

namespace quorvel::soak {

namespace {

constexpr int kModel = 9;
constexpr int kSliceMs = 100;
constexpr int kAnswerWaitMs = 2000;

// What the process holds, without Qt's pooled threads and the event descriptors of thread
// loops: Qt starts pooled threads for work of its own, each with such a descriptor, and
// ends them after half a minute idle. The station itself makes neither.
CProcessFigures MeasureStation() {
    CProcessFigures figures = MeasureProcess();
    std::erase(figures.threadNames, "Thread (pooled)");
    std::erase(figures.fileTargets, "anon_inode:[eventfd]");
    return figures;
}

// True when the window thread takes a queued call within the time limit.
bool WindowResponds() {
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    QElapsedTimer waited;
    waited.start();
    while (!ran && waited.elapsed() < kAnswerWaitMs)
        RunEvents(20);
    return ran;
}

int Soak(const COptions& options) {
    sim::CSimDevice device(std::make_unique<sim::CMagSimModel>(kModel), {});
    if (device.Start() != 0) return 3;
    const QTemporaryDir settings;  // the station's settings and logs
    const std::string dir = settings.path().toStdString() + "/";
    CQuorvelApp app;
    app.LangInfo = CLanguageInfo::GetInstance();
    app.LangInfo->language = 1;
    app.ProgDir = dir;
    app.Places.configDir = dir;
    app.Places.logDir = dir + "log/";
    app.Places.journalDir = options.journal;
    CMagExp& exp = *app.g_ExpList.Magnetic();
    exp.listPorts = [&device] { return std::vector<std::string>{device.PortPath()}; };
    if (!ConnectAtStartup(app.g_ExpList)) return 3;
    exp.linkGraceMs = options.graceSeconds * 1000;
    exp.journalFolder = options.journal;
    CSoakPresenter boxes;
    const CTipPresenterScope answers(boxes);
    CQuorvelDlg window(app);
    SetDialogOwner(&window);
    window.show();
    CStationDriver driver(window.WorkPage().MagPage().HostedPanel(), exp);
    driver.FillProgram();
    RunEvents(2000);
    CSoakResult result;
    result.before = MeasureStation();

    CFaultSchedule faults(device, options.seed);
    const int64_t start = MonotonicMs();
    const auto endMs = static_cast<int64_t>(options.minutes * 60000);
    for (int64_t elapsed = 0; elapsed < endMs; elapsed = MonotonicMs() - start) {
        faults.Tick(elapsed / 1000);
        driver.Serve(faults.Quiet(elapsed / 1000));
        RunEvents(kSliceMs);
        if (result.firstMinute.residentBytes == 0 && elapsed >= 60000)
            result.firstMinute = MeasureStation();
    }
    faults.Finish();
    while (!device.Present())
        RunEvents(kSliceMs);
    driver.Stop();
    RunEvents(1000);
    result.after = MeasureStation();
    const bool responds = WindowResponds() && window.isVisible();
    result.answers = exp.Handshake() == 0;
    result.faults = faults.Windows();
    result.journals = driver.journals;
    result.failedRuns = boxes.errors;
    const int workersLeft = driver.WorkersLeft();
    result.extra = {{"station_responds", responds ? 1 : 0},
                    {"readout_lost_seconds", driver.lostSeconds},
                    {"workers_left", workersLeft}};
    result.extraOk = responds && workersLeft == 0;
    if (boxes.errors > 0)
        std::printf("last_error=%s\n", boxes.lastError.simplified().toStdString().c_str());
    const bool pass = ReportSoak(options, result);
    SetDialogOwner(nullptr);
    return pass ? 0 : 1;
}

}  // namespace

}  // namespace quorvel::soak

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    quorvel::soak::COptions options;
    if (!quorvel::soak::ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "Usage: quorvel-station-soak %s\n", quorvel::soak::kUsageOptions);
        return 2;
    }
    quorvel::soak::PrepareStationLook();
    return quorvel::soak::Soak(options);
}
