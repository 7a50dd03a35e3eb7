#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/control/alarm_list.h"
#include "engine/control/controller_observer.h"
#include "engine/control/owner_thread.h"
#include "engine/control/run_control.h"
#include "engine/control/run_supervisor.h"
#include "engine/family/instrument_family.h"
#include "engine/program/program_clock.h"
#include "platform/message_target.h"

namespace quorvel {

// One connected instrument and everything about its runs: it starts and stops each
// function, runs step programs, keeps the run data and the journal, follows the link
// state and the program's position, and tells its observers what happens. Its workers
// report to it; it handles their messages on its owner thread, which alone calls it.
// Front ends (panels, the command-line tool) are observers that call it.
class CInstrumentController {
public:
    CInstrumentController(std::unique_ptr<CInstrumentFamily> family, COwnerThread& owner);
    // Ends the workers that still run (no command is sent: stop them first for that).
    ~CInstrumentController();
    CInstrumentController(const CInstrumentController&) = delete;
    CInstrumentController& operator=(const CInstrumentController&) = delete;

    void AddObserver(CControllerObserver* observer);
    void RemoveObserver(CControllerObserver* observer);

    CInstrumentFamily& Family() { return *family_; }
    const CInstrumentFamily& Family() const { return *family_; }
    const CFamilyInfo& Info() const { return family_->Info(); }

    // Results of Start, StartProgram and Stop.
    static constexpr int kDone = 0;
    static constexpr int kRefused = 1;  // the check of the values or rows complained
    static constexpr int kBusy = -1;    // the function runs already (start) or still (stop)
    static constexpr int kFailed = -2;  // the start or stop did not go through

    // A manual function or a recording: the values are stored and checked first.
    int Start(CRunKind kind, const CRunRequest& request, std::string* complaint);
    // The rows are checked, become the program, and run.
    int StartProgram(const CProgramCells& cells, std::string* complaint);
    // A stop that waits for the operator's answer: the function is "stop requested"
    // meanwhile; KeepRunning takes that back when the answer is no.
    void BeginStop(CRunKind kind);
    void KeepRunning(CRunKind kind);
    // Stops the function with its stop sequence. switchOff: how a program's motor and
    // heater were left. kDone, or the stop's failure code (run_control.h: StopRun), and
    // the function is "running" again.
    int Stop(CRunKind kind, CSwitchOff* switchOff = nullptr,
             CSwitchOffTries tries = CSwitchOffTries::kFull);
    // The close path: every running function stopped with its stop sequence, silently,
    // and every worker joined. The number of functions that did not stop cleanly.
    int StopEverything();

    CRunStep StepOf(CRunKind kind) const { return steps_[IndexOf(kind)]; }
    // Start requested, running or stop requested.
    bool Busy(CRunKind kind) const;
    bool AnyBusy() const;
    // A function runs without its instrument answering (it keeps retrying).
    bool LinkLost() const;
    // The functions whose workers run now, in kind order.
    std::vector<CRunKind> RunningKinds() const;
    // How the last run of a kind ended: 0 completed, 1 on a failure, -1 stopped or none.
    int OutcomeOf(CRunKind kind) const { return outcomes_[IndexOf(kind)]; }

    const CProgramClock& Clock() const { return clock_; }
    size_t SampleCount() const { return family_->SampleCount(); }
    // Sample i < SampleCount() of the current or last recorded run.
    CRunSample SampleAt(size_t i) const { return family_->SampleAt(i); }
    int ExportCsv(const std::string& path) const { return family_->ExportCsv(path); }
    // The journal's CSV once its writer has made it; empty before.
    std::string JournalPath() const;
    // Waits until the journal's writer has done what it was given: for a tool that reads
    // the files, never on a window thread.
    void WaitForJournal();

    // Where the workers post their messages (3030 to 3040), from any thread; a tool or a
    // test may post as a worker would.
    CMessageTarget& WorkerInbox();

    // Runs that an earlier station or tool left unfinished in the journal folder, told
    // once to the observers.
    void ReportUnfinishedRuns();

    // ---- Alarms: every sample and reading of a running function is checked against the
    // thresholds; an alarm stays latched until it is acknowledged.
    void SetAlarmThresholds(const CAlarmThresholds& thresholds);
    const CAlarmThresholds& AlarmThresholds() const { return supervisor_.Thresholds(); }
    // Not acknowledged yet, oldest first.
    const std::vector<CAlarm>& Alarms() const { return alarms_.Current(); }
    // 0 acknowledged; -1 no such alarm.
    int AcknowledgeAlarm(int id);
    // An alarm found outside the checks of samples (a wait that ran out, say), raised now:
    // latched, journaled and told like every other.
    void RaiseAlarm(CAlarmKind kind, int32_t value, int32_t setValue,
                    const std::string& detail = {});

private:
    class CInbox;

    int StartChecked(CRunKind kind, const CProgramCells* program);
    void OnWorkerMessage(unsigned msg, uintptr_t wParam, intptr_t lParam);
    void WorkerEnded(CRunKind kind);
    void TakeSample(uintptr_t wParam, intptr_t lParam);
    void TakePosition(const CProgPosition& at);
    void TakeHold(uintptr_t wParam, intptr_t lParam);
    void LinkState(CRunKind kind, intptr_t secondsLeft);
    void LinkBack(CRunKind kind);
    void TellJournalFailure();
    void SetStep(CRunKind kind, CRunStep step);
    void Notice(CRunKind kind, CRunNotice notice);
    template <class Call>
    void Tell(Call call);
    // The alarm part (instrument_controller_alarms.cpp).
    bool MotorRuns() const;
    bool HeatingRuns() const;
    void SuperviseSample(const CRunSample& sample);
    void SuperviseReading(CRunKind kind, int32_t set, int32_t shown);
    void SuperviseStep(CRunKind kind, CRunStep step);
    void SuperviseLink();
    void Supervise(const std::vector<CConditionChange>& changes);
    void Raise(CAlarm alarm);
    CAlarmAction SwitchHeaterOff();
    void JournalAlarm(const CAlarm& alarm, CAlarmEvent event);
    void TellAlarm(const CAlarm& alarm, CAlarmEvent event);

    std::unique_ptr<CInstrumentFamily> family_;
    std::unique_ptr<CInbox> inbox_;
    std::vector<CControllerObserver*> observers_;
    std::array<CRunStep, kRunKindCount> steps_{};
    std::array<int, kRunKindCount> outcomes_{-1, -1, -1, -1, -1};
    std::array<bool, kRunKindCount> linkLost_{};
    CProgramClock clock_;
    bool gapPending_ = false;    // a recording or program lost its instrument since a sample
    int64_t lastSampleMs_ = -1;  // monotonic; -1 before the run's first sample
    CRunSupervisor supervisor_;
    CAlarmList alarms_;
    bool waitTimedOut_ = false;  // the program's current wait gave up
};

}  // namespace quorvel
