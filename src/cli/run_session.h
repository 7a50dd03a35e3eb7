#pragma once

#include <atomic>
#include <string>

#include "cli/progress_report.h"
#include "cli/run_instrument.h"
#include "engine/control/task_queue.h"

namespace quorvel::cli {

// The plan of one run, read from the command line.
struct CPlan {
    CRunKind kind = CRunKind::kRecord;
    std::string program;
    long seconds = 0;
    std::string port;
    long model = -1;
    std::string csv;
    std::string journal;     // folder; empty: the station's
    long graceSeconds = -1;  // -1: from the settings file
    long tempLimit = -1;     // whole degrees; -1: from the settings file
    bool stopOnAlarm = false;
};

// kAlarm: stopped on an alarm, by the tool (--stop-on-alarm) or by the safe action.
enum class CEnd { kCompleted, kFailed, kStopped, kAlarm };

// One run of the tool: it starts the recording or program on the instrument's controller,
// prints every sample it tells, and stops the run when its time is up or a signal asks
// (signals: how many came). Nobody watches the instrument, so a program that fails is
// switched off as a stopped one is.
class CRunSession final : public CControllerObserver {
public:
    CRunSession(CRunInstrument& instrument, CTaskQueue& queue, const CPlan& plan,
                const std::atomic<int>& signals);
    ~CRunSession() override;
    CRunSession(const CRunSession&) = delete;
    CRunSession& operator=(const CRunSession&) = delete;

    // Runs the program (its rows) or the recording to its end; the exit status.
    int Run(const CProgramCells& program);

private:
    void OnRunStep(CRunKind kind, CRunStep step) override;
    void OnSample(const CRunSample& sample) override;
    void OnRunNotice(CRunKind kind, CRunNotice notice) override;
    void OnLinkState(CRunKind kind, int secondsLeft) override;
    void OnProgramPosition(const CProgPosition& at) override;
    void OnJournalFailure(const std::string& reason) override;
    void OnAlarm(const CAlarm& alarm, CAlarmEvent event) override;

    int Start(const CProgramCells& program);
    CEnd RunToEnd();
    // Prints the outcome, writes the CSV when asked and gives the exit status.
    int Conclude(CEnd end);
    CEnd ReportFailure();
    CEnd Failed();
    CEnd StopNow(CEnd end);
    void StopSequence(CSwitchOffTries tries);
    [[noreturn]] void EndAtOnce();
    int WriteCsv();

    CRunInstrument& instrument_;
    CInstrumentController& controller_;
    CTaskQueue& queue_;
    const CPlan& plan_;
    const std::atomic<int>& signals_;
    CProgressReport progress_;
    bool ended_ = false;
    CEnd end_ = CEnd::kFailed;
    bool stopping_ = false;   // the tool's own stop sequence runs
    bool alarmStop_ = false;  // an alarm came and --stop-on-alarm was given
};

// Exit statuses of run and record beyond those every command shares.
inline constexpr int kExitRefused = 4;
inline constexpr int kExitFailed = 5;
inline constexpr int kExitStopped = 6;
inline constexpr int kExitCsv = 7;
inline constexpr int kExitAlarm = 8;

}  // namespace quorvel::cli
