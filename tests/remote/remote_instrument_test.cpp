#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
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

// A remote instrument over the controller of a simulated magnetic stirrer; the test plays
// the owner thread.
struct CRemoteRig {
    explicit CRemoteRig(int model) : rig(model) { rig.exp.linkGraceMs = 0; }
    ~CRemoteRig() { controller.StopEverything(); }

    template <class Done>
    bool RunUntil(Done done, int timeoutMs = 8000) {
        return test::RunUntil(queue, done, timeoutMs);
    }

    test::CMagExpRig rig;
    CTaskQueue queue;
    CInstrumentController controller{std::make_unique<CMagFamily>(rig.exp), queue};
    CRemoteInstrument remote{controller, queue, "ttySIM0"};
};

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

// A recording's samples reach its watchers with their count; a new recording counts
// afresh.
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

}  // namespace
}  // namespace quorvel::remote
