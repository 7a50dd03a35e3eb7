#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include "device/mag_commands.h"
#include "engine/control/task_queue.h"
#include "language/language_info.h"
#include "platform/clock.h"
#include "remote/feature_ids.h"
#include "remote/remote_instrument.h"
#include "remote/server_identity.h"
#include "support/exp_rig.h"
#include "support/run_until.h"

namespace quorvel::remote {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using CKind = CRemoteError::CKind;

// A remote instrument over the controller of a simulated stirrer (magnetic unless said);
// the test plays the owner thread.
template <class Rig, class Family>
struct CRemoteRigOf {
    explicit CRemoteRigOf(int model, sim::CSimOptions options = {})
        : rig(model, std::move(options)) {
        rig.exp.linkGraceMs = 0;
    }
    ~CRemoteRigOf() { controller.StopEverything(); }

    template <class Done>
    bool RunUntil(Done done, int timeoutMs = 8000) {
        return test::RunUntil(queue, done, timeoutMs);
    }

    Rig rig;
    CTaskQueue queue;
    CInstrumentController controller{std::make_unique<Family>(rig.exp), queue};
    CRemoteInstrument remote{controller, queue, "ttySIM0"};
};
using CRemoteRig = CRemoteRigOf<test::CMagExpRig, CMagFamily>;
using COhsRemoteRig = CRemoteRigOf<test::COhsExpRig, COhsFamily>;

std::string Text(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}

// Each refusal is the error a client acts on: what is wrong with a value names the
// parameter, what the instrument cannot do now is a defined error of the feature.
TEST(RemoteInstrument, RefusalsNameTheParameterOrTheDefinedError) {
    static std::string uuid;
    struct CCase {
        int model;
        CRemoteInstrument::CCommand command;
        CKind kind;
        std::string identifier;
    };
    const std::vector<CCase> cases = {
        {9, [](CRemoteInstrument& i) { return i.StartStirring(5000); }, CKind::kValidation,
         ParameterId(kStirringFeature, "StartStirring", "Speed")},
        {9, [](CRemoteInstrument& i) { return i.StartStirring(-1); }, CKind::kValidation,
         ParameterId(kStirringFeature, "StartStirring", "Speed")},
        {9, [](CRemoteInstrument& i) { return i.StartHeating(60, 0); }, CKind::kValidation,
         ParameterId(kHotPlateFeature, "StartHeating", "HeatingMode")},
        {9, [](CRemoteInstrument& i) { return i.StartHeating(900, 1); }, CKind::kValidation,
         ParameterId(kHotPlateFeature, "StartHeating", "Temperature")},
        {9, [](CRemoteInstrument& i) { return i.StartHeating(std::nan(""), 1); },
         CKind::kValidation, ParameterId(kHotPlateFeature, "StartHeating", "Temperature")},
        {5, [](CRemoteInstrument& i) { return i.StartHeating(60, 1); }, CKind::kDefined,
         ErrorId(kHotPlateFeature, "FunctionUnavailable")},
        {3, [](CRemoteInstrument& i) { return i.StartStirring(300); }, CKind::kDefined,
         ErrorId(kStirringFeature, "FunctionUnavailable")},
        {9, [](CRemoteInstrument& i) { return i.StartAuxiliaryReading(); }, CKind::kDefined,
         ErrorId(kAuxiliaryReadingFeature, "FunctionUnavailable")},
        {9, [](CRemoteInstrument& i) { return i.StartTimer(90, &uuid); }, CKind::kValidation,
         ParameterId(kCountdownTimerFeature, "RunTimer", "Duration")},
        {9, [](CRemoteInstrument& i) { return i.StartTimer(100 * 3600, &uuid); },
         CKind::kValidation, ParameterId(kCountdownTimerFeature, "RunTimer", "Duration")},
        {9, [](CRemoteInstrument& i) { return i.StartTimer(-60, &uuid); }, CKind::kValidation,
         ParameterId(kCountdownTimerFeature, "RunTimer", "Duration")},
        {2, [](CRemoteInstrument& i) { return i.StartTimer(60, &uuid); }, CKind::kDefined,
         ErrorId(kCountdownTimerFeature, "FunctionUnavailable")},
        {9, [](CRemoteInstrument& i) { return i.CancelCommand("0123-not-a-uuid"); },
         CKind::kValidation,
         ParameterId(kCancelControllerFeature, "CancelCommand", "CommandExecutionUUID")},
        {9, [](CRemoteInstrument& i) { return i.CancelCommand(NewUuid()); }, CKind::kDefined,
         ErrorId(kCancelControllerFeature, "InvalidCommandExecutionUUID")},
    };
    for (const CCase& c : cases) {
        CRemoteRig r(c.model);
        const CRemoteError error = c.command(r.remote);
        EXPECT_EQ(error.kind, c.kind) << c.identifier;
        EXPECT_EQ(error.identifier, c.identifier);
        EXPECT_FALSE(error.message.empty()) << c.identifier;
        EXPECT_THAT(r.controller.RunningKinds(), IsEmpty()) << c.identifier;
    }
}

TEST(RemoteInstrument, StirringRunsOnTheControllerAndItsStateIsWatched) {
    CRemoteRig r(9);
    EXPECT_TRUE(r.remote.HasStirring());
    EXPECT_THAT(r.remote.InstrumentFeatures(),
                ElementsAre(std::string(kStirringFeature), std::string(kHotPlateFeature),
                            std::string(kStepProgramFeature), std::string(kCountdownTimerFeature),
                            std::string(kRecordingFeature), std::string(kInstrumentStatusFeature),
                            std::string(kRunAlarmsFeature)));
    ASSERT_FALSE(r.remote.StartStirring(400).Failed());
    const CRemoteError again = r.remote.StartStirring(400);
    EXPECT_EQ(again.identifier, ErrorId(kStirringFeature, "FunctionRunning"));
    EXPECT_EQ(again.message, Text(400));
    EXPECT_TRUE(r.remote.State().Now().stirring);
    EXPECT_THAT(r.remote.State().Now().running, ElementsAre("speed"));
    EXPECT_TRUE(r.RunUntil([&] { return r.remote.State().Now().actualSpeed == 400; }));

    EXPECT_FALSE(r.remote.StopStirring().Failed());
    const CInstrumentState stopped = r.remote.State().Now();
    EXPECT_FALSE(stopped.stirring);
    EXPECT_EQ(stopped.actualSpeed, 0);
    EXPECT_THAT(stopped.running, IsEmpty());
    EXPECT_FALSE(r.remote.StopStirring().Failed()) << "stopping what does not run does nothing";
}

// A program a client started ends as its controller says: completed, or stopped by
// anyone (here at the window) as the ProgramStopped error; a step out of range is refused
// by the station's list check.
TEST(RemoteInstrument, AProgramRunsAsAnObservableCommandAndEndsAsItsControllerSays) {
    CRemoteRig r(9);
    std::string uuid;
    const CRemoteError refused = r.remote.StartProgram({{5, 99999, 40, 0, 1}}, &uuid);
    EXPECT_EQ(refused.identifier, ErrorId(kStepProgramFeature, "ProgramRefused"));
    EXPECT_EQ(r.remote.StartProgram({}, &uuid).identifier,
              ErrorId(kStepProgramFeature, "ProgramRefused"));

    ASSERT_FALSE(r.remote.StartProgram({{1, 300, 30, 0, 1}}, &uuid).Failed());
    EXPECT_EQ(r.remote.Program().Now().uuid, uuid);
    EXPECT_EQ(r.remote.Program().Now().status, CExecutionStatus::kRunning);
    EXPECT_EQ(r.remote.StartProgram({{1, 300, 30, 0, 1}}, &uuid).identifier,
              ErrorId(kStepProgramFeature, "FunctionRunning"));
    ASSERT_TRUE(r.RunUntil([&] { return r.remote.Program().Now().Finished(); }, 20000));
    EXPECT_EQ(r.remote.Program().Now().status, CExecutionStatus::kSucceeded);
    EXPECT_EQ(r.remote.Program().Now().outcome, "completed");

    ASSERT_FALSE(r.remote.StartProgram({{60, 300, 30, 0, 1}, {60, 400, 30, 0, 1}}, &uuid).Failed());
    ASSERT_TRUE(r.RunUntil([&] { return r.remote.Program().Now().at.phaseLeftSeconds > 0; }));
    EXPECT_EQ(r.remote.Program().Now().at.step, 1);
    EXPECT_GT(r.remote.Program().Now().remainingSeconds, 60);
    ASSERT_EQ(r.controller.Stop(CRunKind::kProgram), 0);
    const CExecutionState stopped = r.remote.Program().Now();
    EXPECT_EQ(stopped.status, CExecutionStatus::kFailed);
    EXPECT_EQ(stopped.error.identifier, ErrorId(kStepProgramFeature, "ProgramStopped"));
    EXPECT_EQ(stopped.error.message, Text(411));
}

// A recording's samples reach its watchers with their count and their place in the run
// data; a new recording counts afresh.
TEST(RemoteInstrument, RecordingCountsItsSamplesAndKeepsTheLatest) {
    CRemoteRig r(9);
    ASSERT_FALSE(r.remote.StartStirring(400).Failed());
    for (int run = 0; run < 2; ++run) {
        ASSERT_FALSE(r.remote.StartRecording().Failed());
        EXPECT_TRUE(r.remote.State().Now().recording);
        EXPECT_EQ(r.remote.State().Now().sampleCount, 0);
        EXPECT_EQ(r.remote.StartRecording().identifier,
                  ErrorId(kRecordingFeature, "FunctionRunning"));
        ASSERT_TRUE(r.RunUntil([&] { return r.remote.State().Now().sampleCount >= 2; }));
        EXPECT_FALSE(r.remote.StopRecording().Failed());
        const CInstrumentState stopped = r.remote.State().Now();
        EXPECT_FALSE(stopped.recording);
        EXPECT_EQ(stopped.sampleCount, static_cast<int64_t>(r.controller.SampleCount()));
        EXPECT_EQ(stopped.latestSample.setSpeed, 400);
        EXPECT_EQ(stopped.latestSample.index, stopped.sampleCount - 1);
    }
}

// A watcher is told of each change on the owner thread, and no more once it unwatched.
TEST(RemoteInstrument, WatchersAreToldUntilTheyUnwatch) {
    struct CCounter final : CStateWatcher {
        void Changed(const CInstrumentState& state) override {
            ++changes;
            heating = state.heating;
        }
        int changes = 0;
        bool heating = false;
    };
    CRemoteRig r(9);
    const auto counter = std::make_shared<CCounter>();
    r.remote.State().Watch(counter);
    ASSERT_FALSE(r.remote.StartHeating(40, 1).Failed());
    EXPECT_TRUE(counter->heating);
    EXPECT_TRUE(r.RunUntil([&] { return r.remote.State().Now().actualTemperature > 0; }));
    r.remote.State().Unwatch(counter.get());
    const int told = counter->changes;
    EXPECT_GT(told, 1);
    EXPECT_FALSE(r.remote.StopHeating().Failed());
    EXPECT_EQ(counter->changes, told);
}

// The server's threads reach the instrument only through its owner thread, and a call
// that comes after the instrument was closed is answered, not lost.
TEST(RemoteInstrument, CallsFromOtherThreadsRunOnTheOwnerThread) {
    CRemoteRig r(9);
    std::atomic<int> answered{0};
    std::thread::id ranOn;
    std::thread caller([&] {
        r.remote.Call(
            [&](CRemoteInstrument& i) {
                ranOn = std::this_thread::get_id();
                return i.StartStirring(300);
            },
            [&](const CRemoteError& error) { answered = error.Failed() ? -1 : 1; });
    });
    caller.join();
    ASSERT_TRUE(r.RunUntil([&] { return answered.load() != 0; }));
    EXPECT_EQ(answered.load(), 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(r.controller.Busy(CRunKind::kSpeed));

    // Closing answers what waits for the owner thread at once, and the command never runs;
    // so does a remote instrument that is gone.
    CRemoteError waiting;
    CRemoteError later;
    CRemoteError gone;
    r.remote.Call([](CRemoteInstrument& i) { return i.StopStirring(); },
                  [&](const CRemoteError& error) { waiting = error; });
    r.remote.Close();
    EXPECT_EQ(waiting.kind, CKind::kUndefined);
    r.remote.Call([](CRemoteInstrument& i) { return i.StopStirring(); },
                  [&](const CRemoteError& error) { later = error; });
    EXPECT_EQ(later.kind, CKind::kUndefined);
    auto closed = std::make_unique<CRemoteInstrument>(r.controller, r.queue, "ttySIM0");
    closed->Call([](CRemoteInstrument& i) { return i.StopStirring(); },
                 [&](const CRemoteError& error) { gone = error; });
    closed.reset();
    r.queue.RunPending();
    EXPECT_EQ(gone.kind, CKind::kUndefined);
    EXPECT_TRUE(r.controller.Busy(CRunKind::kSpeed));
}

// A countdown a client started counts down by the station's clock and ends as its
// controller says: stopped at the window, cancelled by a client, or failed when the
// instrument stops answering; each with its own defined error and the station's text.
TEST(RemoteInstrument, ACountdownRunsAsAnObservableCommandUntilStoppedCancelledOrLost) {
    CRemoteRig r(9);
    std::string uuid;
    ASSERT_FALSE(r.remote.StartTimer(120, &uuid).Failed());
    EXPECT_TRUE(r.controller.Busy(CRunKind::kTimer));
    EXPECT_EQ(r.remote.Timer().Now().uuid, uuid);
    EXPECT_EQ(r.remote.Timer().Now().status, CExecutionStatus::kRunning);
    std::string second;
    EXPECT_EQ(r.remote.StartTimer(60, &second).identifier,
              ErrorId(kCountdownTimerFeature, "FunctionRunning"));
    ASSERT_TRUE(r.RunUntil([&] { return r.remote.Timer().Now().remainingSeconds < 120; }));
    EXPECT_GT(r.remote.Timer().Now().remainingSeconds, 0);
    EXPECT_GT(r.remote.Timer().Now().perMille, 0);
    ASSERT_EQ(r.controller.Stop(CRunKind::kTimer), 0);
    EXPECT_EQ(r.remote.Timer().Now().status, CExecutionStatus::kFailed);
    EXPECT_EQ(r.remote.Timer().Now().error.identifier,
              ErrorId(kCountdownTimerFeature, "TimerStopped"));
    EXPECT_EQ(r.remote.Timer().Now().error.message, Text(421));

    ASSERT_FALSE(r.remote.StartTimer(60, &uuid).Failed());
    ASSERT_TRUE(r.RunUntil([&] { return r.rig.Model().State().timerOn; }));
    EXPECT_FALSE(r.remote.CancelCommand(uuid).Failed());
    EXPECT_FALSE(r.controller.Busy(CRunKind::kTimer));
    EXPECT_FALSE(r.rig.Model().State().timerOn) << "the instrument's timer is off";
    EXPECT_EQ(r.remote.Timer().Now().error.identifier,
              ErrorId(kCountdownTimerFeature, "Cancelled"));
    EXPECT_EQ(r.remote.Timer().Now().error.message, Text(420));
    EXPECT_EQ(r.remote.CancelCommand(uuid).identifier,
              ErrorId(kCancelControllerFeature, "InvalidCommandExecutionUUID"))
        << "what ended cannot be cancelled";

    ASSERT_FALSE(r.remote.StartTimer(60, &uuid).Failed());
    r.rig.device.Faults().Add(MAG_C_READ_TIME, sim::CFault{sim::FaultKind::kBadChecksum, 0, -1});
    ASSERT_TRUE(r.RunUntil([&] { return r.remote.Timer().Now().Finished(); }));
    EXPECT_EQ(r.remote.Timer().Now().error.identifier,
              ErrorId(kCountdownTimerFeature, "TimerFailed"));
    EXPECT_EQ(r.remote.Timer().Now().error.message,
              Text(r.controller.Info().TextsOf(CRunKind::kTimer).endedOnFailure));
}

// A countdown that runs out ends its command as run out, and the timer is free again: an
// overhead stirrer's timer run ends by itself, a magnetic stirrer's goes on after the
// instrument's countdown and is stopped there. The instruments' clocks run 60 times faster.
template <class Rig>
void ExpectACountdownToRunOut(Rig& r) {
    std::string uuid;
    ASSERT_FALSE(r.remote.StartTimer(60, &uuid).Failed());
    ASSERT_TRUE(r.RunUntil([&] { return r.remote.Timer().Now().Finished(); }));
    const CExecutionState ended = r.remote.Timer().Now();
    EXPECT_EQ(ended.status, CExecutionStatus::kSucceeded) << ended.error.identifier;
    EXPECT_EQ(ended.outcome, "ran out");
    EXPECT_EQ(ended.remainingSeconds, 0);
    EXPECT_FALSE(r.controller.Busy(CRunKind::kTimer));
    EXPECT_FALSE(r.remote.StartTimer(60, &uuid).Failed()) << "the timer is free again";
}

TEST(RemoteInstrument, ACountdownThatRunsOutSucceedsOnBothFamilies) {
    const sim::CSimOptions fast{false, 60.0, {}};
    {
        SCOPED_TRACE("magnetic");
        CRemoteRig r(9, fast);
        ExpectACountdownToRunOut(r);
    }
    {
        SCOPED_TRACE("overhead");
        COhsRemoteRig r(4, fast);
        ExpectACountdownToRunOut(r);
    }
}

// Cancelling stops a program as the stop button does (motor and heater off) and ends its
// execution as cancelled, not as stopped; CancelAll cancels every execution that runs and
// leaves runs no client started alone.
TEST(RemoteInstrument, CancellingStopsTheProgramAndEndsItsExecutionAsCancelled) {
    CRemoteRig r(9);
    std::string program;
    std::string timer;
    ASSERT_FALSE(
        r.remote.StartProgram({{60, 300, 40, 0, 1}, {60, 400, 45, 0, 1}}, &program).Failed());
    ASSERT_TRUE(r.RunUntil([&] { return r.rig.Model().State().stirOn; }));
    EXPECT_FALSE(r.remote.CancelCommand(program).Failed());
    EXPECT_FALSE(r.controller.Busy(CRunKind::kProgram));
    EXPECT_FALSE(r.rig.Model().State().stirOn);
    EXPECT_FALSE(r.rig.Model().State().heatOn);
    const CExecutionState cancelled = r.remote.Program().Now();
    EXPECT_EQ(cancelled.status, CExecutionStatus::kFailed);
    EXPECT_EQ(cancelled.error.identifier, ErrorId(kStepProgramFeature, "Cancelled"));
    EXPECT_EQ(cancelled.error.message, Text(420));

    ASSERT_FALSE(r.remote.StartStirring(300).Failed());
    ASSERT_FALSE(r.remote.StartTimer(60, &timer).Failed());
    EXPECT_FALSE(r.remote.CancelAll().Failed());
    EXPECT_EQ(r.remote.Timer().Now().error.identifier,
              ErrorId(kCountdownTimerFeature, "Cancelled"));
    EXPECT_TRUE(r.controller.Busy(CRunKind::kSpeed)) << "stirring is no observable command";
    EXPECT_FALSE(r.remote.CancelAll().Failed()) << "nothing to cancel is no error";
}

// The run data come a bounded page at a time from any index, with the count of the whole,
// so that a day's run never makes a reply too long; each sample as it was taken in.
TEST(RemoteInstrument, RunDataComeInBoundedPagesFromAnyIndex) {
    CRemoteRig r(9);
    constexpr int64_t kStart = 1714979289;
    constexpr int kTaken = 2500;
    for (int i = 0; i < kTaken; ++i)
        r.controller.Family().StoreSample({kStart + i, 300, 299, 400, 387 + i % 2, i == 5 ? 3 : 0});

    struct CCase {
        int64_t first;
        size_t count;
    };
    for (const CCase c : {CCase{0, 1000}, CCase{1000, 1000}, CCase{2400, 100}, CCase{2499, 1},
                          CCase{2500, 0}, CCase{int64_t{1} << 40, 0}}) {
        CRunDataPage page;
        ASSERT_FALSE(r.remote.RunData(c.first, &page).Failed()) << c.first;
        EXPECT_EQ(page.totalSamples, kTaken) << c.first;
        ASSERT_EQ(page.samples.size(), c.count) << c.first;
        if (c.count > 0) {
            EXPECT_EQ(page.samples.front().time, kStart + c.first);
            EXPECT_EQ(page.samples.back().time,
                      kStart + c.first + static_cast<int64_t>(c.count) - 1);
        }
    }
    CRunDataPage page;
    ASSERT_FALSE(r.remote.RunData(0, &page).Failed());
    EXPECT_EQ(page.samples[5], (CRemoteRunSample{kStart + 5, 300, 299, 40.0, 38.8, 0, 0, 3}));
    EXPECT_EQ(page.samples[6].gapSeconds, 0);

    for (const int64_t negative : {int64_t{-1}, std::numeric_limits<int64_t>::min()}) {
        const CRemoteError error = r.remote.RunData(negative, &page);
        EXPECT_EQ(error.kind, CKind::kValidation) << negative;
        EXPECT_EQ(error.identifier, ParameterId(kRecordingFeature, "GetRunData", "FirstSample"));
        EXPECT_EQ(error.message, Text(440));
    }
}

// A recording's samples, read back as run data and as the auxiliary reading: an overhead
// stirrer with the reading carries its state and value, every other instrument none.
template <class Rig>
void CheckRecordedAuxReading(int model, bool hasReading) {
    Rig r(model);
    ASSERT_FALSE(r.remote.StartRecording().Failed()) << model;
    ASSERT_TRUE(r.RunUntil([&] { return r.remote.State().Now().sampleCount >= 2; })) << model;
    ASSERT_FALSE(r.remote.StopRecording().Failed()) << model;
    CRunDataPage page;
    ASSERT_FALSE(r.remote.RunData(0, &page).Failed());
    ASSERT_EQ(page.totalSamples, r.remote.State().Now().sampleCount) << model;
    const CRemoteRunSample last = page.samples.back();
    const std::vector<CAuxReading> aux = r.remote.State().Now().auxReading;
    if (hasReading) {
        ASSERT_EQ(aux.size(), 1u) << model;
        EXPECT_EQ(aux[0], (CAuxReading{last.auxState, last.auxValue})) << model;
        EXPECT_GT(last.auxValue, 0) << model;
    } else {
        EXPECT_THAT(aux, IsEmpty()) << model;
        EXPECT_EQ(last.auxState, 0) << model;
        EXPECT_EQ(last.auxValue, 0) << model;
    }
}

TEST(RemoteInstrument, OnlyAnOverheadModelWithTheReadingHasAnAuxiliaryReading) {
    CheckRecordedAuxReading<CRemoteRig>(9, false);
    CheckRecordedAuxReading<COhsRemoteRig>(0, false);
    CheckRecordedAuxReading<COhsRemoteRig>(4, true);
}

// The reading started at the window is watched as the panel shows it: state and value.
TEST(RemoteInstrument, TheAuxiliaryReadingFollowsTheRunningReading) {
    COhsRemoteRig r(4);
    EXPECT_THAT(r.remote.State().Now().auxReading, IsEmpty()) << "nothing read yet";
    ASSERT_FALSE(r.remote.StartStirring(400).Failed()) << "a model with gear levels";
    std::string complaint;
    ASSERT_EQ(r.controller.Start(CRunKind::kTemp, {}, &complaint), 0) << complaint;
    EXPECT_THAT(r.remote.State().Now().running, ElementsAre("speed", "auxiliary"));
    // The simulator's load figure grows with the speed: 10 at rest, 20 at 400 rpm.
    ASSERT_TRUE(r.RunUntil([&] {
        const std::vector<CAuxReading> aux = r.remote.State().Now().auxReading;
        return aux.size() == 1 && aux[0] == CAuxReading{1, 20.0};
    }));
}

// A client starts and stops the reading where the model has it; the hot plate's commands
// never reach an overhead stirrer's second function.
TEST(RemoteInstrument, AClientStartsAndStopsTheAuxiliaryReading) {
    COhsRemoteRig without(0);
    EXPECT_FALSE(without.remote.HasAuxiliaryReading());
    EXPECT_EQ(without.remote.StartAuxiliaryReading().identifier,
              ErrorId(kAuxiliaryReadingFeature, "FunctionUnavailable"));

    COhsRemoteRig r(4);
    EXPECT_THAT(r.remote.InstrumentFeatures(),
                ::testing::Contains(std::string(kAuxiliaryReadingFeature)));
    EXPECT_EQ(r.remote.StartHeating(60, 1).identifier,
              ErrorId(kHotPlateFeature, "FunctionUnavailable"));
    EXPECT_THAT(r.controller.RunningKinds(), IsEmpty());

    ASSERT_FALSE(r.remote.StartAuxiliaryReading().Failed());
    const CRemoteError again = r.remote.StartAuxiliaryReading();
    EXPECT_EQ(again.identifier, ErrorId(kAuxiliaryReadingFeature, "FunctionRunning"));
    EXPECT_EQ(again.message, Text(400));
    EXPECT_TRUE(r.remote.State().Now().reading);
    EXPECT_THAT(r.remote.State().Now().running, ElementsAre("auxiliary"));
    EXPECT_TRUE(r.RunUntil([&] { return !r.remote.State().Now().auxReading.empty(); }));
    EXPECT_FALSE(r.remote.StopHeating().Failed());
    EXPECT_TRUE(r.remote.State().Now().reading) << "StopHeating left the reading alone";

    EXPECT_FALSE(r.remote.StopAuxiliaryReading().Failed());
    EXPECT_FALSE(r.remote.State().Now().reading);
    EXPECT_THAT(r.controller.RunningKinds(), IsEmpty());
    EXPECT_FALSE(r.remote.StopAuxiliaryReading().Failed()) << "stopping what does not run";
}

template <class Rig>
std::string DescriptionOf(int model) {
    Rig r(model);
    const std::string lead = "The " + r.remote.FamilyName() + " stirrer " + r.remote.ModelName() +
                             " on ttySIM0, driven by the Quorvel station: ";
    const std::string description = r.remote.Description();
    return description.rfind(lead, 0) == 0 ? description.substr(lead.size()) : description;
}

// The server's description names what this model offers, and nothing it lacks.
TEST(RemoteInstrument, TheDescriptionNamesTheModelsCapabilities) {
    EXPECT_EQ(DescriptionOf<CRemoteRig>(9),
              "stirring, heating, step programs, a countdown timer, recording, run alarms and "
              "its status.");
    EXPECT_EQ(DescriptionOf<CRemoteRig>(2),
              "stirring, heating, step programs, recording, run alarms and its status.");
    EXPECT_EQ(DescriptionOf<CRemoteRig>(3),
              "heating, step programs, a countdown timer, recording, run alarms and its status.");
    EXPECT_EQ(DescriptionOf<COhsRemoteRig>(0),
              "stirring, a countdown timer, recording, run alarms and its status.");
    EXPECT_EQ(DescriptionOf<COhsRemoteRig>(4),
              "stirring, the auxiliary reading, a countdown timer, recording, run alarms and its "
              "status.");
}

}  // namespace
}  // namespace quorvel::remote
