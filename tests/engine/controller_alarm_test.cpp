/*
 * Tests how the instrument controller raises, latches, reports and acknowledges alarms over a
 * simulated magnetic stirrer. CAlarmRig builds the simulator, a task queue and a controller,
 * registers a CAlarmLog observer, and plays the controller's owner thread by running queued tasks
 * until a condition holds. Each test turns on only the alarm condition it checks, drives a short
 * program or run into that condition, and then checks three things: the alarm's fields, the alarms
 * the controller still holds, and the lines written to the run's events and facts journal files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/control/instrument_controller.h"
#include "engine/control/task_queue.h"
#include "engine/journal/run_facts.h"
#include "platform/clock.h"
#include "support/exp_rig.h"
#include "support/request_frame.h"

namespace quorvel {
namespace {

using test::CMagExpRig;

// Keeps the alarms and samples a controller tells.
class CAlarmLog final : public CControllerObserver {
public:
    // Each alarm notice with the event it carried, in the order the controller told them, so a
    // raise and a later acknowledgement of one alarm are two entries.
    std::vector<std::pair<CAlarm, CAlarmEvent>> alarms;
    std::vector<CRunSample> samples;

    void OnAlarm(const CAlarm& alarm, CAlarmEvent event) override {
        alarms.emplace_back(alarm, event);
    }
    void OnSample(const CRunSample& sample) override { samples.push_back(sample); }

    // Counts only kRaised events of the given kind, so acknowledgements and alarms of other kinds
    // do not add to the count.
    int Raised(CAlarmKind kind) const {
        return static_cast<int>(std::count_if(alarms.begin(), alarms.end(), [kind](const auto& a) {
            return a.first.kind == kind && a.second == CAlarmEvent::kRaised;
        }));
    }
};

// Thresholds with every condition off but those a test turns on.
CAlarmThresholds NoneOn() {
    CAlarmThresholds t;
    // Only these five switches are cleared; journalFailedOn and the settle, hold and limit values
    // keep their defaults, so a journal failure or a failed run can still raise an alarm under
    // NoneOn.
    t.speedOn = t.notReachedOn = t.tooHighOn = t.limitOn = t.linkLostOn = false;
    return t;
}

// A controller over a simulated magnetic stirrer (model 9) with a plate of its own, its
// owner thread played by the test.
struct CAlarmRig {
    // The members are built in declaration order, so rig and queue exist before controller's
    // initializer uses rig.exp and queue; log is registered in the body, after all members are
    // built.
    CAlarmRig(const sim::CMagSimTuning& tuning, const CAlarmThresholds& thresholds)
        : rig(9, tuning) {
        controller.AddObserver(&log);
        controller.SetAlarmThresholds(thresholds);
    }
    template <class Done>
    bool RunUntil(Done done, int timeoutMs = 20000) {
        // The timeout is checked only between RunNext calls, so a wait can run past timeoutMs by
        // the length of one call; a timeout returns false and does not fail the test, which is why
        // callers wrap RunUntil in ASSERT_TRUE.
        const int64_t until = MonotonicMs() + timeoutMs;
        while (!done()) {
            if (MonotonicMs() > until) return false;
            queue.RunNext(50);
        }
        return true;
    }
    bool RunUntilRaised(CAlarmKind kind) {
        return RunUntil([&] { return log.Raised(kind) > 0; });
    }
    // Runs a program of one step of 30 s at speed and temp until the first alarm of kind:
    // that alarm, or one with id 0 when none came.
    CAlarm FirstAlarm(const char* speed, const char* temp, CAlarmKind kind) {
        std::string complaint;
        // The cells are run time, speed, temperature, rest time and cycles, in the order the
        // journal's step fact lists them; here the step runs 30 s with no rest, for one cycle.
        const CProgramCells program{{"00:00:30", speed, temp, "00:00:00", "1"}};
        EXPECT_EQ(controller.StartProgram(program, &complaint), 0) << complaint;
        // A value-initialised CAlarm is returned on timeout, and tests check its id against 0.
        if (!RunUntilRaised(kind)) return {};
        // This is the first alarm logged of any kind; each test turns on one condition, so it is
        // the awaited one.
        return log.alarms.front().first;
    }
    std::string JournalFile(const char* suffix) {
        // The journal is waited for before any file is read, so lines written by pending work are
        // present.
        controller.WaitForJournal();
        const std::string csv = controller.JournalPath();
        // The last four characters of the journal path are dropped before the suffix is added, so
        // a path "run.csv" gives "run" followed by kRunEventsSuffix or kRunFactsSuffix.
        return test::ReadWholeFile(csv.substr(0, csv.size() - 4) + suffix);
    }

    CMagExpRig rig;
    CTaskQueue queue;
    CInstrumentController controller{std::make_unique<CMagFamily>(rig.exp), queue};
    CAlarmLog log;
};

int CountLines(const std::string& text, const std::string& part) {
    int n = 0;
    // The next search starts one past the last match, so matches may overlap: "aaa" holds "aa"
    // twice.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(ControllerAlarms, ASpeedHeldAtHalfItsSetValueRaisesOnceAfterTheHoldAndIsAcknowledged) {
    sim::CMagSimTuning tuning;
    // The simulated motor tops out at 200 while the step asks for 400, so the speed stays off its
    // set value for as long as the program runs.
    tuning.maxSpeed = 200;
    CAlarmThresholds t = NoneOn();
    t.speedOn = true;
    t.speedSettleSeconds = 1;
    t.speedHoldSeconds = 3;
    CAlarmRig r(tuning, t);
    const CAlarm alarm = r.FirstAlarm("400", "30.0", CAlarmKind::kSpeedOff);
    ASSERT_NE(alarm.id, 0);
    ASSERT_FALSE(r.log.samples.empty());
    // Samples and alarms share one time base, and the alarm may come no sooner than the 1 s settle
    // plus the 3 s hold, 4 s after the first sample.
    EXPECT_GE(alarm.time - r.log.samples.front().time, 1 + 3) << "settle and hold first";
    EXPECT_EQ(alarm.setValue, 400);
    // 400 set against a motor held to 200 leaves the reported value at or under 220.
    EXPECT_LE(alarm.value, 220);
    ASSERT_EQ(r.controller.Alarms().size(), 1u);

    // Still off, still running: it stays one alarm.
    const size_t seen = r.log.samples.size();
    // Two more samples with the speed still off must not raise the alarm again; the alarm stays
    // latched until acknowledged.
    ASSERT_TRUE(r.RunUntil([&] { return r.log.samples.size() >= seen + 2; }));
    EXPECT_EQ(r.log.Raised(CAlarmKind::kSpeedOff), 1);
    EXPECT_EQ(r.controller.AcknowledgeAlarm(alarm.id), 0);
    EXPECT_TRUE(r.controller.Alarms().empty());
    // After the first acknowledgement the alarm is gone, so a second one for the same id returns
    // -1.
    EXPECT_EQ(r.controller.AcknowledgeAlarm(alarm.id), -1);
    EXPECT_EQ(r.log.alarms.back().second, CAlarmEvent::kAcknowledged);

    const std::string events = r.JournalFile(kRunEventsSuffix);
    EXPECT_EQ(CountLines(events, ",alarm,speed_off,"), 1) << events;
    EXPECT_EQ(CountLines(events, ",acknowledged,speed_off,"), 1) << events;
    // The facts file is read only after the program is stopped.
    ASSERT_EQ(r.controller.Stop(CRunKind::kProgram), 0);
    const CJournalFacts facts = ParseFacts(r.JournalFile(kRunFactsSuffix));
    EXPECT_EQ(FactOf(facts, "alarms"), "1");
    EXPECT_EQ(FactOf(facts, "other_events"), "1");
}

TEST(ControllerAlarms, ASlowHeaterRaisesNotReached) {
    CAlarmThresholds t = NoneOn();
    t.notReachedOn = true;
    t.notReachedSettleSeconds = 2;
    CAlarmRig r({}, t);
    // A very large heat lag keeps the plate far below the 60.0 set value past the 2 s settle time.
    r.rig.Model().SetHeatLag(100000);
    const CAlarm alarm = r.FirstAlarm("300", "60.0", CAlarmKind::kTempNotReached);
    ASSERT_NE(alarm.id, 0);
    // Temperatures are held in tenths of a degree: "60.0" becomes 600, and the reading stays under
    // 570, 57.0 degrees.
    EXPECT_EQ(alarm.setValue, 600);
    EXPECT_LT(alarm.value, 570);
    EXPECT_EQ(r.controller.Stop(CRunKind::kProgram), 0);
    EXPECT_EQ(r.log.Raised(CAlarmKind::kTempNotReached), 1);
}

TEST(ControllerAlarms, ATemperatureAboveTheLimitSwitchesTheHeaterOffAsTheStopButtonWould) {
    sim::CMagSimTuning tuning;
    // The simulator's plate reads 80.0 degrees whatever is set, so it is over the limit from the
    // first reading.
    tuning.pinnedTemp = 80.0;
    CAlarmThresholds t = NoneOn();
    t.limitOn = true;
    // The limit is in tenths, 500 being 50.0 degrees; the reading appears as 800 and the journal
    // line shows both as 80.0 and 50.0.
    t.limit = 500;
    CAlarmRig r(tuning, t);
    const CAlarm alarm = r.FirstAlarm("300", "40.0", CAlarmKind::kTempLimit);
    ASSERT_NE(alarm.id, 0);
    EXPECT_EQ(alarm.action, CAlarmAction::kHeaterOff);
    EXPECT_EQ(alarm.value, 800);
    EXPECT_EQ(alarm.setValue, 500);
    // The limit alarm ends the program itself; the test never calls Stop.
    EXPECT_EQ(r.controller.StepOf(CRunKind::kProgram), CRunStep::kStopped);
    const auto entries = r.rig.device.Transcript().Entries();
    // The request frame that switches the heater off, built as the worker would build it; the
    // device transcript must hold it as a request.
    const auto heaterOff = test::RequestFrame(0xC4, 0, 1);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const sim::CTranscriptEntry& e) {
        return e.request && e.bytes == heaterOff;
    }));
    EXPECT_FALSE(r.rig.Model().State().heatOn);
    EXPECT_EQ(
        CountLines(r.JournalFile(kRunEventsSuffix), ",alarm,temp_limit,80.0,50.0,heater off,"), 1);
}

TEST(ControllerAlarms, ARunThatFailsRaisesItsAlarmWhileItsJournalIsStillOpen) {
    CAlarmRig r({}, NoneOn());
    // With no grace period, one bad reply fails the recording at once instead of starting a wait
    // for the link.
    r.rig.exp.linkGraceMs = 0;
    std::string complaint;
    ASSERT_EQ(r.controller.Start(CRunKind::kRecord, {}, &complaint), 0);
    ASSERT_TRUE(r.RunUntil([&] { return !r.log.samples.empty(); }));
    r.rig.device.Faults().Add(0xC6, sim::CFault{sim::FaultKind::kBadChecksum, 0, 1});
    ASSERT_TRUE(r.RunUntilRaised(CAlarmKind::kRunFailed));
    // A run-failed alarm carries the index of the failed run's kind as its value.
    EXPECT_EQ(r.log.alarms.front().first.value, static_cast<int32_t>(IndexOf(CRunKind::kRecord)));
    // The alarm line is in the events file, so it was written before the failing run closed its
    // journal.
    EXPECT_EQ(CountLines(r.JournalFile(kRunEventsSuffix), ",alarm,run_failed,"), 1);
}

TEST(ControllerAlarms, AFailedJournalAndAnAlarmFromElsewhereAreLatchedAndToldAlike) {
    CAlarmRig r({}, CAlarmThresholds{});
    // An alarm raised from outside the controller is latched and told like the ones it raises
    // itself, and the detail text is kept as given.
    r.controller.RaiseAlarm(CAlarmKind::kJournalFailed, 0, 0, "/runs: No space left on device");
    ASSERT_EQ(r.controller.Alarms().size(), 1u);
    EXPECT_EQ(r.controller.Alarms()[0].detail, "/runs: No space left on device");
    CAlarmThresholds off;
    // A default CAlarmThresholds has journalFailedOn set, as the first raise shows; with it off
    // the second raise is neither latched nor told to observers.
    off.journalFailedOn = false;
    r.controller.SetAlarmThresholds(off);
    r.controller.RaiseAlarm(CAlarmKind::kJournalFailed, 0, 0, "again");
    EXPECT_EQ(r.controller.Alarms().size(), 1u) << "switched off";
    EXPECT_EQ(r.log.alarms.size(), 1u);
}

}  // namespace
}  // namespace quorvel
