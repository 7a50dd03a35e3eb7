#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/control/alarm.h"
#include "engine/control/run_kind.h"
#include "engine/control/run_sample.h"
#include "engine/journal/unfinished_runs.h"
#include "engine/program/program_position.h"

namespace quorvel {

// Where a function is, as its state code's step says it.
enum class CRunStep {
    kIdle = 0,
    kStartRequested = 1,
    kRunning = 2,
    kStopRequested = 3,
    kStopped = 4,  // by a stop request
    kEnded = 5,    // by the worker itself
};

// What the operator is told about a function, in the family's texts.
enum class CRunNotice {
    kStartFailed,
    kStopFailed,
    kEndedNormally,
    kEndedOnFailure,
    kProgramStopped,  // a program stopped on request
    kWaitTimedOut,    // a program step gave up waiting for its temperature and runs on
};

// Whole seconds of grace left while a run's instrument does not answer, or this when it
// answers again (a run that is stopped or ends meanwhile says so by its step).
inline constexpr int kLinkRestored = -1;

// Told by a controller, on its owner thread, what happens on its instrument. Every call
// has a default that ignores it.
class CControllerObserver {
public:
    virtual ~CControllerObserver() = default;

    virtual void OnRunStep(CRunKind /*kind*/, CRunStep /*step*/) {}
    virtual void OnRunNotice(CRunKind /*kind*/, CRunNotice /*notice*/) {}
    // A manual function's reading: speed (set, shown), temperature in tenths (set, shown)
    // or the auxiliary reading (state, value), timer (first, second value).
    virtual void OnReading(CRunKind /*kind*/, int32_t /*first*/, int32_t /*second*/) {}
    virtual void OnSample(const CRunSample& /*sample*/) {}
    virtual void OnLinkState(CRunKind /*kind*/, int /*secondsLeft*/) {}
    virtual void OnProgramPosition(const CProgPosition& /*at*/) {}
    virtual void OnJournalFailure(const std::string& /*reason*/) {}
    virtual void OnUnfinishedRuns(const std::vector<CUnfinishedRun>& /*runs*/) {}
    // The owner thread waits for the instrument or a worker (true), and is done (false).
    virtual void OnWaiting(bool /*waiting*/) {}
    // An alarm was raised, its condition cleared, or the operator acknowledged it.
    virtual void OnAlarm(const CAlarm& /*alarm*/, CAlarmEvent /*event*/) {}
};

}  // namespace quorvel
