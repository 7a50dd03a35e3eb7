/*
 * Exposes one instrument controller to remote clients: the features its model offers, the commands
 * that start and stop its functions, the cancelling of executions and the run data. Commands from
 * server threads reach the controller through Call. Call posts each command to the owner thread
 * and answers it exactly once, even when the instrument closes or is destroyed first. The
 * constructor registers the observed state, the program and timer executions and the alarms as
 * controller observers, and the destructor closes and then removes them in reverse order.
 * Controller results become validation or defined errors of the matching feature.
 */
#include "remote/remote_instrument.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "language/language_info.h"
#include "remote/feature_ids.h"
#include "remote/server_identity.h"

namespace quorvel::remote {

namespace {

constexpr int kTextRunsAlready = 400;
constexpr int kTextNoSuchFunction = 401;
constexpr int kTextHeatingModes = 402;
constexpr int kTextNoSuchExecution = 422;
constexpr int kTextWholeMinutes = 423;
constexpr int kTextNotAnExecutionUuid = 424;
constexpr int kTextNegativeSample = 440;
constexpr char kClosedText[] = "The server stops: the call was not carried out.";

std::string Text(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}

CRemoteError Unavailable(std::string_view feature) {
    return DefinedError(ErrorId(feature, "FunctionUnavailable"), Text(kTextNoSuchFunction));
}

// As the operator would type it; a value that is no number is an empty field.
std::string TemperatureText(double celsius) {
    // Finite values get one decimal, so 37.26 becomes "37.3".
    if (!std::isfinite(celsius)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", celsius);
    return text;
}

// "hh:mm:ss" as the step list shows a time; what no list could show stays a bare number,
// which the list check refuses.
std::string ClockText(int64_t seconds) {
    // 99:59:59 is 359999 seconds, the most two-digit hours can show. For example, 3725 gives
    // "01:02:05", while 360000 and -1 stay "360000" and "-1".
    constexpr int64_t kMaxSeconds = 99 * 3600 + 59 * 60 + 59;
    if (seconds < 0 || seconds > kMaxSeconds) return std::to_string(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

}  // namespace

CRemoteInstrument::CRemoteInstrument(CInstrumentController& controller, COwnerThread& owner,
                                     std::string port)
    : controller_(controller),
      owner_(owner),
      port_(std::move(port)),
      family_(controller.Info().name),
      model_(controller.Family().ModelName()),
      hasStirring_(controller.Family().Has(CRunKind::kSpeed)),
      hasHotPlate_(controller.Info().secondIsTemperature &&
                   controller.Family().Has(CRunKind::kTemp)),
      hasProgram_(controller.Info().secondIsTemperature &&
                  controller.Family().Has(CRunKind::kProgram)),
      hasTimer_(controller.Family().Has(CRunKind::kTimer)),
      hasAuxReading_(!controller.Info().secondIsTemperature &&
                     controller.Family().Has(CRunKind::kTemp)),
      state_(controller.Info().secondIsTemperature, hasAuxReading_),
      program_(controller),
      timer_(controller),
      alarms_(controller) {
    // Every observer is registered before the loop below replays the current steps, so the state
    // sees functions that were already running.
    controller_.AddObserver(&state_);
    controller_.AddObserver(&program_);
    controller_.AddObserver(&timer_);
    // The run-out hook does not stop the timer itself but posts the stop to the owner thread.
    // There the weak alive_ check skips it once this object is gone, and Running() skips it if the
    // timer has already ended.
    timer_.StopWhenRunOut([this, alive = std::weak_ptr<bool>(alive_)] {
        owner_.Post([this, alive] {
            if (alive.lock() && timer_.Running()) StopFunction(CRunKind::kTimer);
        });
    });
    controller_.AddObserver(&alarms_);
    // A server that starts while functions run sees them as running.
    for (const CRunKind kind : kRunKinds)
        state_.OnRunStep(kind, controller_.StepOf(kind));
}

// Close answers every waiting call before the observers are removed, in the reverse of the order
// they were added.
CRemoteInstrument::~CRemoteInstrument() {
    Close();
    controller_.RemoveObserver(&alarms_);
    controller_.RemoveObserver(&timer_);
    controller_.RemoveObserver(&program_);
    controller_.RemoveObserver(&state_);
}

// Names what this model offers, in the order of its features.
std::string CRemoteInstrument::Description() const {
    std::vector<std::string> offered;
    if (hasStirring_) offered.emplace_back("stirring");
    if (hasHotPlate_) offered.emplace_back("heating");
    if (hasAuxReading_) offered.emplace_back("the auxiliary reading");
    if (hasProgram_) offered.emplace_back("step programs");
    if (hasTimer_) offered.emplace_back("a countdown timer");
    offered.emplace_back("recording");
    offered.emplace_back("run alarms");
    std::string list;
    for (const std::string& name : offered)
        list += name + ", ";
    // "recording" and "run alarms" are always listed, so the trailing ", " always exists to cut. A
    // model with only stirring reads "stirring, recording, run alarms and its status."
    list.resize(list.size() - 2);
    return "The " + family_ + " stirrer " + model_ + " on " + port_ +
           ", driven by the Quorvel station: " + list + " and its status.";
}

// Recording, status and alarms are listed for every model; the other features follow the has-flags
// fixed at construction.
std::vector<std::string> CRemoteInstrument::InstrumentFeatures() const {
    std::vector<std::string> features;
    if (hasStirring_) features.emplace_back(kStirringFeature);
    if (hasHotPlate_) features.emplace_back(kHotPlateFeature);
    if (hasProgram_) features.emplace_back(kStepProgramFeature);
    if (hasTimer_) features.emplace_back(kCountdownTimerFeature);
    if (hasAuxReading_) features.emplace_back(kAuxiliaryReadingFeature);
    features.emplace_back(kRecordingFeature);
    features.emplace_back(kInstrumentStatusFeature);
    features.emplace_back(kRunAlarmsFeature);
    return features;
}

// A call waiting for the owner thread: answered exactly once, by whoever comes first.
class CRemoteInstrument::CPendingCall {
public:
    explicit CPendingCall(CAnswer done) : done_(std::move(done)) {}
    // exchange lets only the first Answer call done_, whether that is Close, the closed check or
    // the owner thread's run.
    bool Answered() const { return answered_.load(); }
    void Answer(const CRemoteError& error) {
        if (!answered_.exchange(true)) done_(error);
    }

private:
    const CAnswer done_;
    std::atomic<bool> answered_{false};
};

// The pending call is registered under pendingMutex_ before it is posted, so a Close between
// posting and running still answers it. After Close, a new call is answered at once and nothing is
// posted.
void CRemoteInstrument::Call(CCommand call, CAnswer done) {
    auto pending = std::make_shared<CPendingCall>(std::move(done));
    bool accepted = false;
    {
        const std::lock_guard<std::mutex> guard(pendingMutex_);
        accepted = !closed_;
        if (accepted) pending_.push_back(pending);
    }
    if (!accepted) {
        pending->Answer(UndefinedError(kClosedText));
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    owner_.Post([this, alive, call = std::move(call), pending] {
        // If the instrument is gone when the owner thread runs the task, the weak pointer fails
        // and the call is answered as closed without touching this.
        if (!alive.lock()) {
            pending->Answer(UndefinedError(kClosedText));
            return;
        }
        // A call that Close already answered is not run, so no command executes after its client
        // was told it was not carried out. Either way, it is then dropped from pending_.
        if (!pending->Answered()) pending->Answer(call(*this));
        const std::lock_guard<std::mutex> guard(pendingMutex_);
        std::erase(pending_, pending);
    });
}

// pending_ is swapped out under the lock and answered outside it, so no done_ callback runs while
// pendingMutex_ is held.
void CRemoteInstrument::Close() {
    std::vector<std::shared_ptr<CPendingCall>> waiting;
    {
        const std::lock_guard<std::mutex> guard(pendingMutex_);
        closed_ = true;
        waiting.swap(pending_);
    }
    for (const auto& pending : waiting)
        pending->Answer(UndefinedError(kClosedText));
}

// Every kind not listed, kTemp among them, maps to the hot plate or the auxiliary reading,
// depending on whether the second function is a temperature.
std::string CRemoteInstrument::FeatureOf(CRunKind kind) const {
    switch (kind) {
        case CRunKind::kSpeed:
            return std::string(kStirringFeature);
        case CRunKind::kProgram:
            return std::string(kStepProgramFeature);
        case CRunKind::kRecord:
            return std::string(kRecordingFeature);
        case CRunKind::kTimer:
            return std::string(kCountdownTimerFeature);
        default:
            return std::string(controller_.Info().secondIsTemperature ? kHotPlateFeature
                                                                      : kAuxiliaryReadingFeature);
    }
}

// A temperature function is offered as either a hot plate or an auxiliary reading; the remaining
// kinds ask the family directly.
bool CRemoteInstrument::Offers(CRunKind kind) const {
    switch (kind) {
        case CRunKind::kSpeed:
            return hasStirring_;
        case CRunKind::kTemp:
            return hasHotPlate_ || hasAuxReading_;
        default:
            return controller_.Family().Has(kind);
    }
}

CRemoteError CRemoteInstrument::StartFunction(CRunKind kind, const CRunRequest& request,
                                              const std::string& parameter) {
    const std::string feature = FeatureOf(kind);
    if (!Offers(kind)) return Unavailable(feature);
    // The busy check gives FunctionRunning before Start is tried, and a kBusy result from Start
    // maps to the same error. A refusal carries the controller's complaint as a validation error
    // on the given parameter. Any other result is StartFailed with the kind's start-failure text.
    if (controller_.Busy(kind))
        return DefinedError(ErrorId(feature, "FunctionRunning"), Text(kTextRunsAlready));
    std::string complaint;
    switch (controller_.Start(kind, request, &complaint)) {
        case CInstrumentController::kDone:
            return {};
        case CInstrumentController::kRefused:
            return ValidationError(parameter, complaint);
        case CInstrumentController::kBusy:
            return DefinedError(ErrorId(feature, "FunctionRunning"), Text(kTextRunsAlready));
        default:
            return DefinedError(ErrorId(feature, "StartFailed"),
                                Text(controller_.Info().TextsOf(kind).startFailure));
    }
}

CRemoteError CRemoteInstrument::StopFunction(CRunKind kind) {
    // Stopping a function that is not busy succeeds without calling the controller, so a repeated
    // stop is not an error.
    if (!controller_.Busy(kind)) return {};
    if (controller_.Stop(kind) == CInstrumentController::kDone) return {};
    return DefinedError(ErrorId(FeatureOf(kind), "StopFailed"),
                        Text(controller_.Info().TextsOf(kind).stopFailure));
}

CRemoteError CRemoteInstrument::StartStirring(int64_t speed) {
    CRunRequest request;
    request.speed = std::to_string(speed);
    // An overhead stirrer with gear levels needs one: a client's start runs in level 1, as
    // the feature says. The other models ignore it.
    request.level = 1;
    return StartFunction(CRunKind::kSpeed, request,
                         ParameterId(kStirringFeature, "StartStirring", "Speed"));
}

CRemoteError CRemoteInstrument::StopStirring() {
    return StopFunction(CRunKind::kSpeed);
}

CRemoteError CRemoteInstrument::StartHeating(double celsius, int64_t heatingMode) {
    // An overhead stirrer's second function is its reading, not a hot plate.
    if (!hasHotPlate_) return Unavailable(kHotPlateFeature);
    // Only modes 1 to 3 pass; 0 or 4 is refused on HeatingMode before the controller is asked.
    if (heatingMode < 1 || heatingMode > 3) {
        return ValidationError(ParameterId(kHotPlateFeature, "StartHeating", "HeatingMode"),
                               Text(kTextHeatingModes));
    }
    CRunRequest request;
    request.temp = TemperatureText(celsius);
    request.heatMode = static_cast<int>(heatingMode);
    return StartFunction(CRunKind::kTemp, request,
                         ParameterId(kHotPlateFeature, "StartHeating", "Temperature"));
}

CRemoteError CRemoteInstrument::StopHeating() {
    return hasHotPlate_ ? StopFunction(CRunKind::kTemp) : CRemoteError{};
}

CRemoteError CRemoteInstrument::StartAuxiliaryReading() {
    if (!hasAuxReading_) return Unavailable(kAuxiliaryReadingFeature);
    // The reading takes no values, so its request and its parameter are empty.
    return StartFunction(CRunKind::kTemp, {}, {});
}

CRemoteError CRemoteInstrument::StopAuxiliaryReading() {
    return hasAuxReading_ ? StopFunction(CRunKind::kTemp) : CRemoteError{};
}

// Each step becomes a row of cells: run time, speed, temperature, rest time, cycles. A 90 s run at
// 300 rpm and 60.0 degrees with a 30 s rest and 2 cycles gives "00:01:30", "300", "60.0",
// "00:00:30", "2". A refused program is a defined ProgramRefused, not a validation error.
CRemoteError CRemoteInstrument::StartProgram(const std::vector<CRemoteStep>& steps,
                                             std::string* uuid) {
    const std::string feature(kStepProgramFeature);
    if (!hasProgram_) return Unavailable(feature);
    if (controller_.Busy(CRunKind::kProgram))
        return DefinedError(ErrorId(feature, "FunctionRunning"), Text(kTextRunsAlready));
    CProgramCells cells;
    for (const CRemoteStep& step : steps)
        cells.push_back({ClockText(step.runSeconds), std::to_string(step.speed),
                         TemperatureText(step.celsius), ClockText(step.restSeconds),
                         std::to_string(step.cycles)});
    std::string complaint;
    switch (controller_.StartProgram(cells, &complaint)) {
        case CInstrumentController::kDone:
            *uuid = NewUuid();
            program_.Begin(*uuid);
            return {};
        case CInstrumentController::kRefused:
            return DefinedError(ErrorId(feature, "ProgramRefused"), complaint);
        case CInstrumentController::kBusy:
            return DefinedError(ErrorId(feature, "FunctionRunning"), Text(kTextRunsAlready));
        default:
            return DefinedError(ErrorId(feature, "StartFailed"),
                                Text(controller_.Info().TextsOf(CRunKind::kProgram).startFailure));
    }
}

CRemoteError CRemoteInstrument::StopProgram() {
    return StopFunction(CRunKind::kProgram);
}

CRemoteError CRemoteInstrument::StartRecording() {
    return StartFunction(CRunKind::kRecord, {}, {});
}

CRemoteError CRemoteInstrument::StopRecording() {
    return StopFunction(CRunKind::kRecord);
}

CRemoteError CRemoteInstrument::StartTimer(int64_t seconds, std::string* uuid) {
    const std::string parameter = ParameterId(kCountdownTimerFeature, "RunTimer", "Duration");
    // Durations must be whole minutes: 5400 s becomes hours "1" and minutes "30", while 5430 s is
    // refused. Whether the model has a timer is checked by StartFunction through Offers.
    if (seconds % 60 != 0) return ValidationError(parameter, Text(kTextWholeMinutes));
    CRunRequest request;
    request.hours = std::to_string(seconds / 3600);
    request.minutes = std::to_string(seconds / 60 % 60);
    CRemoteError error = StartFunction(CRunKind::kTimer, request, parameter);
    if (error.Failed()) return error;
    *uuid = NewUuid();
    // The execution gets its uuid only once the controller started the timer, so a failed start
    // leaves no execution running.
    timer_.Begin(*uuid, seconds);
    return {};
}

CRemoteError CRemoteInstrument::Cancel(CRunExecution& execution) {
    // The flag is raised before the stop, so the end that the stop brings counts as a cancel. If
    // the stop fails, the flag is cleared again and the defined StopFailed becomes an undefined
    // error with the same message.
    execution.Cancelling(true);
    const CRemoteError error = StopFunction(execution.Kind());
    if (!error.Failed()) return {};
    // The run may go on: its end is no cancel, and the client hears why.
    execution.Cancelling(false);
    return UndefinedError(error.message);
}

CRemoteError CRemoteInstrument::CancelCommand(const std::string& uuid) {
    // A malformed uuid is a validation error; a well-formed one that matches no running execution
    // is InvalidCommandExecutionUUID.
    if (!IsUuid(uuid)) {
        return ValidationError(
            ParameterId(kCancelControllerFeature, "CancelCommand", "CommandExecutionUUID"),
            Text(kTextNotAnExecutionUuid));
    }
    for (CRunExecution* execution : Executions()) {
        if (execution->Running() && execution->Uuid() == uuid) return Cancel(*execution);
    }
    return DefinedError(ErrorId(kCancelControllerFeature, "InvalidCommandExecutionUUID"),
                        Text(kTextNoSuchExecution));
}

// Every running execution is cancelled even after one fails. The first failure is returned, or no
// error if all succeeded.
CRemoteError CRemoteInstrument::CancelAll() {
    CRemoteError first;
    for (CRunExecution* execution : Executions()) {
        if (!execution->Running()) continue;
        const CRemoteError error = Cancel(*execution);
        if (!first.Failed()) first = error;
    }
    return first;
}

CRemoteError CRemoteInstrument::RunData(int64_t first, CRunDataPage* page) const {
    // Only a negative start is refused here; any other value goes straight to ReadRunDataPage.
    if (first < 0) {
        return ValidationError(ParameterId(kRecordingFeature, "GetRunData", "FirstSample"),
                               Text(kTextNegativeSample));
    }
    ReadRunDataPage(controller_, first, page);
    return {};
}

}  // namespace quorvel::remote
