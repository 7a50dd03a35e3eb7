#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/control/instrument_controller.h"
#include "remote/observed_state.h"
#include "remote/program_execution.h"
#include "remote/remote_alarms.h"
#include "remote/remote_error.h"
#include "remote/run_data.h"
#include "remote/timer_execution.h"

namespace quorvel::remote {

// One step of a program as a client gives it.
struct CRemoteStep {
    int64_t runSeconds = 0;
    int64_t speed = 0;
    double celsius = 0;
    int64_t restSeconds = 0;
    int64_t cycles = 1;
};

// What a client may ask of one instrument, mapped onto its controller: the values are
// checked as the panel checks them, and every refusal becomes the error a client acts on,
// with the station's own text. The commands run on the controller's owner thread; Call
// takes them there from the server's threads.
class CRemoteInstrument {
public:
    // port: the serial port the instrument answers on, for the status.
    CRemoteInstrument(CInstrumentController& controller, COwnerThread& owner, std::string port);
    ~CRemoteInstrument();
    CRemoteInstrument(const CRemoteInstrument&) = delete;
    CRemoteInstrument& operator=(const CRemoteInstrument&) = delete;

    // Owner thread only.
    CRemoteError StartStirring(int64_t speed);
    CRemoteError StopStirring();
    CRemoteError StartHeating(double celsius, int64_t heatingMode);
    CRemoteError StopHeating();
    // An overhead stirrer's auxiliary reading, where the model has it.
    CRemoteError StartAuxiliaryReading();
    CRemoteError StopAuxiliaryReading();
    // The steps are checked as the station checks a program's rows; started, the program's
    // execution has a new UUID.
    CRemoteError StartProgram(const std::vector<CRemoteStep>& steps, std::string* uuid);
    CRemoteError StopProgram();
    CRemoteError StartRecording();
    CRemoteError StopRecording();
    // The duration is checked as the panel checks the timer's hours and minutes; started,
    // the countdown's execution has a new UUID.
    CRemoteError StartTimer(int64_t seconds, std::string* uuid);
    // Stops the run of a program or countdown a client started, as the stop button does;
    // its execution ends as cancelled.
    CRemoteError CancelCommand(const std::string& uuid);
    CRemoteError CancelAll();
    // The page of the current or last recorded run's data from sample first on.
    CRemoteError RunData(int64_t first, CRunDataPage* page) const;

    // Any thread: runs call on the owner thread, later, and hands its result to done there.
    // Once closed (or gone), a call is answered with an undefined error instead.
    using CCommand = std::function<CRemoteError(CRemoteInstrument&)>;
    using CAnswer = std::function<void(const CRemoteError&)>;
    void Call(CCommand call, CAnswer done);
    // Any thread: answers every call that waits for the owner thread, at once, and every
    // later one, so a server can shut down without waiting for the owner thread (which
    // may be the thread that shuts it down). Calls already under way still run.
    void Close();

    // Any thread: fixed when the server starts.
    const std::string& FamilyName() const { return family_; }
    const std::string& ModelName() const { return model_; }
    const std::string& Port() const { return port_; }
    // What the server says it is, in a sentence.
    std::string Description() const;
    bool HasStirring() const { return hasStirring_; }
    bool HasHotPlate() const { return hasHotPlate_; }
    bool HasProgram() const { return hasProgram_; }
    bool HasTimer() const { return hasTimer_; }
    bool HasAuxiliaryReading() const { return hasAuxReading_; }
    // The features this instrument offers beyond the server's own, fully qualified.
    std::vector<std::string> InstrumentFeatures() const;
    CObservedState& State() { return state_; }
    CProgramExecution& Program() { return program_; }
    CTimerExecution& Timer() { return timer_; }
    CRemoteAlarms& Alarms() { return alarms_; }
    const CInstrumentController& Controller() const { return controller_; }

private:
    class CPendingCall;

    CRemoteError StartFunction(CRunKind kind, const CRunRequest& request,
                               const std::string& parameter);
    CRemoteError StopFunction(CRunKind kind);
    // The feature that offers the kind's function on this family, and whether it does.
    std::string FeatureOf(CRunKind kind) const;
    bool Offers(CRunKind kind) const;
    CRemoteError Cancel(CRunExecution& execution);
    std::array<CRunExecution*, 2> Executions() { return {&program_, &timer_}; }

    CInstrumentController& controller_;
    COwnerThread& owner_;
    const std::string port_;
    const std::string family_;
    const std::string model_;
    const bool hasStirring_;
    const bool hasHotPlate_;
    const bool hasProgram_;
    const bool hasTimer_;
    const bool hasAuxReading_;
    CObservedState state_;
    CProgramExecution program_;
    CTimerExecution timer_;
    CRemoteAlarms alarms_;
    std::mutex pendingMutex_;
    std::vector<std::shared_ptr<CPendingCall>> pending_;
    bool closed_ = false;
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvel::remote
