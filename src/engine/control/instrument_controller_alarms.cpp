// The alarm part of the instrument controller: the checks of what the running functions
// report, the latched alarms, and the safe action at the temperature limit.
#include <algorithm>

#include "engine/control/alarm_text.h"
#include "engine/control/instrument_controller.h"
#include "engine/experiment/exp_runs.h"
#include "platform/local_time.h"

namespace quorvel {

namespace {

bool Holds(CRunStep step) {
    return step == CRunStep::kRunning || step == CRunStep::kStopRequested;
}

// The switch of each condition that is not checked on samples.
bool KindOn(const CAlarmThresholds& t, CAlarmKind kind) {
    switch (kind) {
        case CAlarmKind::kJournalFailed:
            return t.journalFailedOn;
        case CAlarmKind::kRunFailed:
            return t.runFailedOn;
        default:
            return true;
    }
}

}  // namespace

void CInstrumentController::SetAlarmThresholds(const CAlarmThresholds& thresholds) {
    supervisor_.SetThresholds(thresholds);
}

int CInstrumentController::AcknowledgeAlarm(int id) {
    CAlarm was;
    if (alarms_.Acknowledge(id, &was) != 0) return -1;
    JournalAlarm(was, CAlarmEvent::kAcknowledged);
    TellAlarm(was, CAlarmEvent::kAcknowledged);
    return 0;
}

void CInstrumentController::RaiseAlarm(CAlarmKind kind, int32_t value, int32_t setValue,
                                       const std::string& detail) {
    if (!KindOn(supervisor_.Thresholds(), kind)) return;
    CAlarm alarm;
    alarm.kind = kind;
    alarm.time = NowSeconds();
    alarm.value = value;
    alarm.setValue = setValue;
    alarm.detail = detail;
    Raise(std::move(alarm));
}

// The motor and the heater run when a function of ours switched them on: a manual start,
// or a program in the run phase of a step (its rest phase has them off).
bool CInstrumentController::MotorRuns() const {
    if (!family_->Has(CRunKind::kSpeed)) return false;
    const bool programRuns = Holds(StepOf(CRunKind::kProgram)) && clock_.HasPosition() &&
                             clock_.Position().phase == CProgPhase::kRun;
    return Holds(StepOf(CRunKind::kSpeed)) || programRuns;
}

bool CInstrumentController::HeatingRuns() const {
    if (!Info().secondIsTemperature || !family_->Has(CRunKind::kTemp)) return false;
    const bool programRuns = Holds(StepOf(CRunKind::kProgram)) && clock_.HasPosition() &&
                             clock_.Position().phase == CProgPhase::kRun;
    return Holds(StepOf(CRunKind::kTemp)) || programRuns;
}

void CInstrumentController::SuperviseSample(const CRunSample& sample) {
    Supervise(supervisor_.CheckSpeed({sample.time, MotorRuns(), sample.setSpeed, sample.speed}));
    if (Info().secondIsTemperature && family_->Has(CRunKind::kTemp)) {
        Supervise(
            supervisor_.CheckTemp({sample.time, HeatingRuns(), sample.secondSet, sample.second}));
    }
}

void CInstrumentController::SuperviseReading(CRunKind kind, int32_t set, int32_t shown) {
    if (kind == CRunKind::kSpeed) {
        Supervise(supervisor_.CheckSpeed({NowSeconds(), MotorRuns(), set, shown}));
    } else if (kind == CRunKind::kTemp && Info().secondIsTemperature) {
        Supervise(supervisor_.CheckTemp({NowSeconds(), HeatingRuns(), set, shown}));
    }
}

// A function that stopped or ended reports nothing more: what it held is off now.
void CInstrumentController::SuperviseStep(CRunKind kind, CRunStep step) {
    if (step != CRunStep::kStopped && step != CRunStep::kEnded) return;
    const int64_t now = NowSeconds();
    if (!MotorRuns()) Supervise(supervisor_.MotorStopped(now));
    if (!HeatingRuns()) Supervise(supervisor_.HeatingStopped(now));
    if (kind != CRunKind::kTimer) SuperviseLink();
}

void CInstrumentController::SuperviseLink() {
    const bool lost = std::any_of(linkLost_.begin(), linkLost_.end(), [](bool l) { return l; });
    Supervise(supervisor_.CheckLink(NowSeconds(), lost));
}

void CInstrumentController::Supervise(const std::vector<CConditionChange>& changes) {
    for (const CConditionChange& change : changes) {
        if (!change.holds) {
            if (const CAlarm* cleared = alarms_.Clear(change.kind, change.time)) {
                const CAlarm alarm = *cleared;
                JournalAlarm(alarm, CAlarmEvent::kCleared);
                TellAlarm(alarm, CAlarmEvent::kCleared);
            }
            continue;
        }
        CAlarm alarm;
        alarm.kind = change.kind;
        alarm.time = change.time;
        alarm.value = change.value;
        alarm.setValue = change.setValue;
        Raise(std::move(alarm));
    }
}

// The alarm is journaled and told before the safe action, which may end the journal and
// make a window wait for the operator; a switch-off that did not go through is told after.
void CInstrumentController::Raise(CAlarm alarm) {
    const bool switchOff = alarm.kind == CAlarmKind::kTempLimit &&
                           supervisor_.Thresholds().switchOffAtLimit &&
                           (Busy(CRunKind::kProgram) || HeatingRuns());
    if (switchOff) alarm.action = CAlarmAction::kHeaterOff;
    JournalAlarm(alarm, CAlarmEvent::kRaised);
    // A copy: an observer may acknowledge it while it is told.
    const CAlarm raised = alarms_.Raise(std::move(alarm));
    TellAlarm(raised, CAlarmEvent::kRaised);
    if (!switchOff || SwitchHeaterOff() == CAlarmAction::kHeaterOff) return;
    CAlarm* waiting = alarms_.Find(raised.id);
    CAlarm failed = waiting != nullptr ? *waiting : raised;
    failed.action = CAlarmAction::kHeaterOffFailed;
    if (waiting != nullptr) *waiting = failed;
    JournalAlarm(failed, CAlarmEvent::kUpdated);
    TellAlarm(failed, CAlarmEvent::kUpdated);
}

// As the stop button would: a program is stopped with its switch-off, else the heating.
CAlarmAction CInstrumentController::SwitchHeaterOff() {
    const CRunKind kind = Busy(CRunKind::kProgram) ? CRunKind::kProgram : CRunKind::kTemp;
    return Stop(kind) == kDone ? CAlarmAction::kHeaterOff : CAlarmAction::kHeaterOffFailed;
}

void CInstrumentController::JournalAlarm(const CAlarm& alarm, CAlarmEvent event) {
    int64_t time = NowSeconds();
    if (event == CAlarmEvent::kRaised) time = alarm.time;
    if (event == CAlarmEvent::kCleared) time = alarm.clearedTime;
    family_->Runs().journal.AppendEvent(AlarmEventsHeader(), AlarmEventLine(alarm, event, time),
                                        event == CAlarmEvent::kRaised);
}

}  // namespace quorvel
