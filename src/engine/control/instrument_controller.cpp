#include "engine/control/instrument_controller.h"

#include <algorithm>

#include "engine/control/run_control.h"
#include "engine/experiment/exp_runs.h"
#include "engine/journal/journal_folder.h"
#include "engine/workers/worker_messages.h"
#include "language/language_info.h"
#include "language/text_ids.h"
#include "platform/clock.h"
#include "platform/local_time.h"

namespace quorvel {

namespace {

// The grace period is at most a day; a clock jump must not fill the curves.
constexpr int64_t kMaxGapSeconds = 24 * 3600;

// The run kind whose worker ends with msg; none for other messages.
bool KindOfEndMessage(unsigned msg, CRunKind* kind) {
    constexpr std::array<unsigned, kRunKindCount> kEnds = {
        WM_SPEED_RUN_END, WM_TEMP_RUN_END, WM_TIMER_RUN_END, WM_RECORD_END, WM_PROGRAM_END};
    const auto it = std::find(kEnds.begin(), kEnds.end(), msg);
    if (it == kEnds.end()) return false;
    *kind = kRunKinds[static_cast<size_t>(it - kEnds.begin())];
    return true;
}

}  // namespace

// Where the workers post: their messages go to the owner thread, and are dropped there
// once the controller is gone.
class CInstrumentController::CInbox final : public CMessageTarget {
public:
    CInbox(COwnerThread& owner, CInstrumentController& controller)
        : owner_(owner), controller_(controller) {}

    void Post(unsigned msg, uintptr_t wParam, intptr_t lParam) override {
        CInstrumentController* const controller = &controller_;
        Relay([controller, msg, wParam, lParam] {
            controller->OnWorkerMessage(msg, wParam, lParam);
        })();
    }

    // A call that, made from any thread, runs task on the owner thread while the
    // controller lives.
    std::function<void()> Relay(std::function<void()> task) {
        const std::weak_ptr<bool> alive = alive_;
        COwnerThread* const owner = &owner_;
        return [alive, owner, task = std::move(task)] {
            owner->Post([alive, task] {
                if (alive.lock()) task();
            });
        };
    }

private:
    COwnerThread& owner_;
    CInstrumentController& controller_;
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

CInstrumentController::CInstrumentController(std::unique_ptr<CInstrumentFamily> family,
                                             COwnerThread& owner)
    : family_(std::move(family)), inbox_(std::make_unique<CInbox>(owner, *this)) {
    // The journal's writer finds its failures on a thread of its own.
    family_->Runs().journal.SetFailureListener(inbox_->Relay([this] { TellJournalFailure(); }));
}

// Nothing may post into the inbox once it is gone.
CInstrumentController::~CInstrumentController() {
    CExpRuns& runs = family_->Runs();
    runs.journal.SetFailureListener({});
    runs.journal.WaitIdle();
    for (const CRunKind kind : kRunKinds) {
        CWorkerSlot& slot = runs.SlotOf(kind);
        if (slot) slot->RequestStop();
        JoinWorker(slot);
    }
    if (runs.PanelWnd == inbox_.get()) runs.PanelWnd = nullptr;
}

void CInstrumentController::AddObserver(CControllerObserver* observer) {
    observers_.push_back(observer);
}

void CInstrumentController::RemoveObserver(CControllerObserver* observer) {
    std::erase(observers_, observer);
}

// A copy: an observer may come or go while it is told.
template <class Call>
void CInstrumentController::Tell(Call call) {
    const std::vector<CControllerObserver*> observers = observers_;
    for (CControllerObserver* observer : observers)
        call(*observer);
}

// ---- Starting

int CInstrumentController::Start(CRunKind kind, const CRunRequest& request,
                                 std::string* complaint) {
    if (kind == CRunKind::kProgram) return StartProgram(family_->ProgramCells(), complaint);
    if (Busy(kind)) return kBusy;
    if (family_->StoreRequest(kind, request, complaint) != 0) return kRefused;
    return StartChecked(kind, nullptr);
}

int CInstrumentController::StartProgram(const CProgramCells& cells, std::string* complaint) {
    if (Busy(CRunKind::kProgram)) return kBusy;
    if (cells.empty()) {
        *complaint = CLanguageInfo::GetInstance()->GetText(kTextEmptyProgram);
        return kRefused;
    }
    if (family_->CheckProgram(cells, complaint) != 0) return kRefused;
    family_->UseProgram(cells);
    return StartChecked(CRunKind::kProgram, &cells);
}

int CInstrumentController::StartChecked(CRunKind kind, const CProgramCells* program) {
    SetStep(kind, CRunStep::kStartRequested);
    if (RecordsSamples(kind)) {
        gapPending_ = false;
        lastSampleMs_ = -1;
    }
    if (StartRun(*family_, kind, inbox_.get()) != 0) {
        Notice(kind, CRunNotice::kStartFailed);
        SetStep(kind, CRunStep::kIdle);
        return kFailed;
    }
    if (program != nullptr) clock_.Begin(family_->PlanOf(*program), MonotonicMs());
    SetStep(kind, CRunStep::kRunning);
    TellJournalFailure();
    return kDone;
}

// ---- Stopping

void CInstrumentController::BeginStop(CRunKind kind) {
    if (Busy(kind)) SetStep(kind, CRunStep::kStopRequested);
}

// The worker may have ended while the operator was asked; then it stays ended.
void CInstrumentController::KeepRunning(CRunKind kind) {
    if (StepOf(kind) == CRunStep::kStopRequested) SetStep(kind, CRunStep::kRunning);
}

int CInstrumentController::Stop(CRunKind kind, CSwitchOff* switchOff, CSwitchOffTries tries) {
    if (StepOf(kind) != CRunStep::kStopRequested) SetStep(kind, CRunStep::kStopRequested);
    Tell([](CControllerObserver& o) { o.OnWaiting(true); });
    const int rc = StopRun(*family_, kind, switchOff, tries);
    Tell([](CControllerObserver& o) { o.OnWaiting(false); });
    if (rc != 0) {
        SetStep(kind, CRunStep::kRunning);
        Notice(kind, CRunNotice::kStopFailed);
        return rc;
    }
    outcomes_[IndexOf(kind)] = -1;
    linkLost_[IndexOf(kind)] = false;
    if (kind == CRunKind::kProgram) clock_.End();
    SetStep(kind, CRunStep::kStopped);
    if (kind == CRunKind::kProgram) Notice(kind, CRunNotice::kProgramStopped);
    return kDone;
}

int CInstrumentController::StopEverything() {
    int failures = 0;
    CExpRuns& runs = family_->Runs();
    for (const CRunKind kind : kRunKinds) {
        if (runs.Running(kind) && StopRun(*family_, kind) != 0) ++failures;
        // A worker still running here had its lock wait time out: it ends at its next
        // stop check, and nothing may be destroyed before it has.
        CWorkerSlot& slot = runs.SlotOf(kind);
        if (slot) slot->RequestStop();
        JoinWorker(slot);
    }
    return failures;
}

// ---- State

bool CInstrumentController::Busy(CRunKind kind) const {
    const CRunStep step = StepOf(kind);
    return step == CRunStep::kStartRequested || step == CRunStep::kRunning ||
           step == CRunStep::kStopRequested;
}

bool CInstrumentController::LinkLost() const {
    for (const bool lost : linkLost_) {
        if (lost) return true;
    }
    return false;
}

bool CInstrumentController::AnyBusy() const {
    return std::any_of(kRunKinds.begin(), kRunKinds.end(),
                       [this](CRunKind kind) { return Busy(kind); });
}

std::vector<CRunKind> CInstrumentController::RunningKinds() const {
    std::vector<CRunKind> kinds;
    for (const CRunKind kind : kRunKinds) {
        if (family_->Runs().Running(kind)) kinds.push_back(kind);
    }
    return kinds;
}

CMessageTarget& CInstrumentController::WorkerInbox() {
    return *inbox_;
}

std::string CInstrumentController::JournalPath() const {
    return family_->Runs().journal.CsvPath();
}

void CInstrumentController::WaitForJournal() {
    family_->Runs().journal.WaitIdle();
}

void CInstrumentController::SetStep(CRunKind kind, CRunStep step) {
    steps_[IndexOf(kind)] = step;
    Tell([kind, step](CControllerObserver& o) { o.OnRunStep(kind, step); });
    SuperviseStep(kind, step);
}

void CInstrumentController::Notice(CRunKind kind, CRunNotice notice) {
    Tell([kind, notice](CControllerObserver& o) { o.OnRunNotice(kind, notice); });
}

void CInstrumentController::TellAlarm(const CAlarm& alarm, CAlarmEvent event) {
    Tell([&alarm, event](CControllerObserver& o) { o.OnAlarm(alarm, event); });
}

void CInstrumentController::TellJournalFailure() {
    std::string reason;
    if (!family_->Runs().journal.TakeFailureNotice(&reason)) return;
    Tell([&reason](CControllerObserver& o) { o.OnJournalFailure(reason); });
    RaiseAlarm(CAlarmKind::kJournalFailed, 0, 0, reason);
}

void CInstrumentController::ReportUnfinishedRuns() {
    const std::string& folder = family_->Runs().journalFolder;
    const std::vector<CUnfinishedRun> runs =
        TakeUnfinishedRuns(folder.empty() ? RunJournalFolder() : folder);
    if (runs.empty()) return;
    Tell([&runs](CControllerObserver& o) { o.OnUnfinishedRuns(runs); });
}

// ---- The workers' messages

void CInstrumentController::OnWorkerMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    CRunKind kind = CRunKind::kSpeed;
    if (KindOfEndMessage(msg, &kind)) {
        WorkerEnded(kind);
        return;
    }
    const auto reading = [&](CRunKind of) {
        const auto first = static_cast<int32_t>(wParam);
        const auto second = static_cast<int32_t>(lParam);
        Tell([of, first, second](CControllerObserver& o) { o.OnReading(of, first, second); });
        SuperviseReading(of, first, second);
    };
    switch (msg) {
        case WM_SPEED_DATA:
            reading(CRunKind::kSpeed);
            break;
        case WM_TEMP_DATA:
            reading(CRunKind::kTemp);
            break;
        case WM_TIMER_DATA:
            reading(CRunKind::kTimer);
            break;
        case WM_RECORD_DATA:
            TakeSample(wParam, lParam);
            break;
        case WM_PROG_POSITION:
            TakePosition(PositionOf(wParam, lParam));
            break;
        case WM_PROG_HOLD:
            TakeHold(wParam, lParam);
            break;
        case WM_LINK_STATE:
            if (KindOfEndMessage(static_cast<unsigned>(wParam), &kind)) LinkState(kind, lParam);
            break;
        default:
            break;
    }
}

void CInstrumentController::WorkerEnded(CRunKind kind) {
    // The alarm comes first: the journal is still open for it, and the notice below may
    // wait for the operator. The worker set its outcome before it posted its end.
    if (family_->Runs().OutcomeOf(kind).load() == 1) {
        const std::string name = CLanguageInfo::GetInstance()->GetText(Info().TextsOf(kind).name);
        RaiseAlarm(CAlarmKind::kRunFailed, static_cast<int32_t>(IndexOf(kind)), 0, name);
    }
    Tell([](CControllerObserver& o) { o.OnWaiting(true); });
    const int outcome = family_->Runs().JoinRun(kind);
    Tell([](CControllerObserver& o) { o.OnWaiting(false); });
    outcomes_[IndexOf(kind)] = outcome;
    // A run that ends is no longer lost; its instrument did not come back for it.
    linkLost_[IndexOf(kind)] = false;
    Notice(kind, outcome != 0 ? CRunNotice::kEndedOnFailure : CRunNotice::kEndedNormally);
    if (kind == CRunKind::kProgram) clock_.End();
    SetStep(kind, CRunStep::kEnded);
}

void CInstrumentController::TakeSample(uintptr_t wParam, intptr_t lParam) {
    const int64_t now = MonotonicMs();
    CRunSample sample = DecodeSample(wParam, lParam, NowSeconds());
    if (gapPending_ && lastSampleMs_ >= 0) {
        // The positions of the whole seconds that passed without a sample.
        const int64_t seconds = (now - lastSampleMs_ + 500) / 1000;
        sample.gapSeconds =
            static_cast<int32_t>(std::clamp<int64_t>(seconds - 1, 1, kMaxGapSeconds));
    }
    gapPending_ = false;
    lastSampleMs_ = now;
    family_->StoreSample(sample);
    clock_.OnSample(now);
    Tell([&sample](CControllerObserver& o) { o.OnSample(sample); });
    TellJournalFailure();
    SuperviseSample(sample);
}

// The journal learns when a step's ramp and its wait for the temperature ended.
void CInstrumentController::TakePosition(const CProgPosition& at) {
    const CProgPosition was = clock_.Position();
    if (clock_.HasPosition() && at.phase != was.phase) {
        const std::string key =
            "step" + std::to_string(was.step) + ".cycle" + std::to_string(was.cycle) + ".";
        const std::string now = FormatDateTime(LocalNow());
        CRunJournal& journal = family_->Runs().journal;
        if (was.phase == CProgPhase::kRamp || was.phase == CProgPhase::kRampHeld) {
            // A ramp whose step does not wait may be cut short by the end of the run time.
            journal.NoteFact(key + "ramp_end",
                             now + (at.phase == CProgPhase::kRest ? ", cut short" : ""));
        }
        if (was.phase == CProgPhase::kWait)
            journal.NoteFact(key + "wait_end", now + (waitTimedOut_ ? ", gave up" : ", reached"));
    }
    waitTimedOut_ = false;
    clock_.OnPosition(at, MonotonicMs());
    Tell([&at](CControllerObserver& o) { o.OnProgramPosition(at); });
}

void CInstrumentController::TakeHold(uintptr_t wParam, intptr_t lParam) {
    clock_.OnPlateTemperature(static_cast<int32_t>(wParam));
    if (lParam != kHoldTimedOut) return;
    waitTimedOut_ = true;
    Notice(CRunKind::kProgram, CRunNotice::kWaitTimedOut);
    // The plate never came near the step's temperature: worth waking the operator for.
    RaiseAlarm(CAlarmKind::kTempNotReached, static_cast<int32_t>(wParam), clock_.StepTempTenths());
}

void CInstrumentController::LinkState(CRunKind kind, intptr_t secondsLeft) {
    if (secondsLeft == kLinkBack) {
        LinkBack(kind);
        return;
    }
    linkLost_[IndexOf(kind)] = true;
    if (RecordsSamples(kind)) gapPending_ = true;
    const int seconds = static_cast<int>(secondsLeft);
    Tell([kind, seconds](CControllerObserver& o) { o.OnLinkState(kind, seconds); });
    SuperviseLink();
}

void CInstrumentController::LinkBack(CRunKind kind) {
    if (!linkLost_[IndexOf(kind)]) return;
    linkLost_[IndexOf(kind)] = false;
    Tell([kind](CControllerObserver& o) { o.OnLinkState(kind, kLinkRestored); });
    SuperviseLink();
}

}  // namespace quorvel
