// quorvel-soak MINUTES: an unattended soak of the engine against the simulator. A long
// step program (and, between programs, a recording) runs on the instrument's controller
// as the station runs it, with the operator played here.
// Faults are injected on a schedule. At the end it prints key=value lines and exits 0
// when every check passed.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "device/instrument_models.h"
#include "engine/control/instrument_controller.h"
#include "engine/control/task_queue.h"
#include "engine/experiment/mag_exp.h"
#include "engine/family/mag_family.h"
#include "fault_schedule.h"
#include "mag_sim_model.h"
#include "platform/clock.h"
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

// Plays the operator at one instrument's controller: starts runs, stops a recording when
// its time is up, and counts what the controller tells.
class CPanel final : public CControllerObserver {
public:
    explicit CPanel(CInstrumentController& controller) : controller_(controller) {
        controller_.AddObserver(this);
    }
    ~CPanel() override { controller_.RemoveObserver(this); }
    CPanel(const CPanel&) = delete;
    CPanel& operator=(const CPanel&) = delete;

    void Start(CRunKind kind) {
        kind_ = kind;
        startedMs_ = MonotonicMs();
        std::string complaint;
        if (controller_.Start(kind, {}, &complaint) != CInstrumentController::kDone) return;
        controller_.WaitForJournal();  // its file is made
        journals.push_back(controller_.JournalPath());
    }

    // Takes what comes in the next kPollMs; starts the next run when one ended and
    // mayStart allows it.
    void Serve(CTaskQueue& queue, bool mayStart) {
        const int64_t until = MonotonicMs() + kPollMs;
        for (int64_t left = kPollMs; left > 0; left = until - MonotonicMs())
            queue.RunNext(static_cast<int>(left));
        if (Running() && kind_ == CRunKind::kRecord && MonotonicMs() - startedMs_ > kRecordingMs)
            controller_.Stop(kind_);
        if (!Running() && mayStart)
            Start(kind_ == CRunKind::kProgram ? CRunKind::kRecord : CRunKind::kProgram);
    }

    void Stop() {
        if (Running()) controller_.Stop(kind_);
    }

    std::vector<std::string> journals;
    int failedRuns = 0;
    int lostMessages = 0;

private:
    bool Running() const { return controller_.Busy(kind_); }

    void OnRunStep(CRunKind kind, CRunStep step) override {
        if (step == CRunStep::kEnded && controller_.OutcomeOf(kind) != 0) ++failedRuns;
    }
    void OnLinkState(CRunKind, int secondsLeft) override {
        if (secondsLeft != kLinkRestored) ++lostMessages;
    }

    CInstrumentController& controller_;
    CRunKind kind_ = CRunKind::kRecord;
    int64_t startedMs_ = 0;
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
    CTaskQueue queue;
    CInstrumentController controller(std::make_unique<CMagFamily>(exp), queue);
    CPanel panel(controller);
    panel.Start(CRunKind::kProgram);
    const int64_t start = MonotonicMs();
    const auto endMs = static_cast<int64_t>(options.minutes * 60000);
    CProcessFigures firstMinute{};
    for (int64_t elapsed = 0; elapsed < endMs; elapsed = MonotonicMs() - start) {
        faults.Tick(elapsed / 1000);
        panel.Serve(queue, faults.Quiet(elapsed / 1000));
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
