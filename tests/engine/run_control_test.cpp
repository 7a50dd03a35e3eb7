#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <vector>

#include "device/mag_commands.h"
#include "engine/control/run_control.h"
#include "engine/workers/worker_messages.h"
#include "platform/clock.h"
#include "platform/stop_context.h"
#include "support/exp_rig.h"
#include "support/request_frame.h"
#include "support/temp_dir.h"

namespace quorvel {
namespace {

using sim::CFault;
using sim::FaultKind;
using test::CMagExpRig;
using test::RequestFrame;

std::vector<std::vector<uint8_t>> Requests(CMagExpRig& rig) {
    std::vector<std::vector<uint8_t>> sent;
    for (const auto& e : rig.device.Transcript().Entries()) {
        if (e.request) sent.push_back(e.bytes);
    }
    return sent;
}

// A stop while the worker's start is on the line (the speed being set, the motor not yet
// switched on): nothing of the worker's follows the stop command, so no switch-on can. The
// order depends on thread timing, hence the repeats; without the worker stopped first, a
// few in twenty show a frame after the stop.
TEST(RunControl, NothingOfTheWorkerFollowsTheStopCommand) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        SCOPED_TRACE(attempt);
        CMagExpRig rig(9);
        rig.device.Faults().Add(MAG_C_SET_SPEED, CFault{FaultKind::kDelay, 150, 1});
        rig.exp.SetSpeed = 600;
        ASSERT_EQ(StartRun(rig.family, CRunKind::kSpeed, &rig.panel), 0);
        SleepMs(50);
        EXPECT_EQ(StopRun(rig.family, CRunKind::kSpeed), 0);
        SleepMs(100);
        EXPECT_FALSE(rig.Model().State().stirOn);
        EXPECT_EQ(Requests(rig).back(), RequestFrame(MAG_C_STIR_SWITCH, 0, 1));
    }
}

// A motor-off that the instrument refuses must not keep the heater-off from going out,
// neither in the panel's stop of a program nor in the program's own switch-off.
struct CSwitchOffCase {
    const char* what;
    int model;
    uint8_t motorOff;  // the command that the fault refuses once
    bool panelStop;
};

TEST(RunControl, AFailedMotorOffStillSwitchesTheHeaterOff) {
    const CSwitchOffCase cases[] = {
        {"C set, stop", 9, MAG_C_STIR_SWITCH, true},
        {"B set, stop", 1, MAG_B_TOGGLE_STIR, true},
        {"C set, end of a step", 9, MAG_C_STIR_SWITCH, false},
        {"B set, end of a step", 1, MAG_B_TOGGLE_STIR, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMagExpRig rig(c.model);
        rig.exp.linkGraceMs = 0;  // a refused motor-off ends the program at once
        rig.exp.AppendStep(MagStepPrm{c.panelStop ? 60.0f : 1.0f, 300, 40.0f, 0.0f, 1});
        ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
        ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 1, 5000));
        ASSERT_TRUE(rig.Model().State().heatOn);
        rig.device.Faults().Add(c.motorOff, CFault{FaultKind::kNak, 0, 1});
        if (c.panelStop) {
            CSwitchOff off;
            EXPECT_EQ(StopRun(rig.family, CRunKind::kProgram, &off), -3);
            EXPECT_EQ(off.motor, CPartState::kMayBeOn);
            EXPECT_EQ(off.heater, CPartState::kOff);
        } else {
            ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 5000));
            rig.exp.JoinProgWorker();
            EXPECT_EQ(rig.exp.ProgRunRes, 1);
        }
        EXPECT_FALSE(rig.Model().State().heatOn);
        const auto sent = Requests(rig);
        const auto heaterOff = c.model == 9 ? RequestFrame(MAG_C_HEAT_SWITCH, 0, 1)
                                            : RequestFrame(MAG_B_TOGGLE_HEAT, 0, 0);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), heaterOff);
    }
    CMagExpRig rig(9);
    rig.exp.AppendStep(MagStepPrm{60.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 1, 5000));
    rig.device.Faults().Add(MAG_C_HEAT_SWITCH, CFault{FaultKind::kNak, 0, 1});
    EXPECT_EQ(StopRun(rig.family, CRunKind::kProgram), -4) << "only the heater-off failed";
}

// A panel stand-in whose first post takes a while, as a busy window's queue may.
class CSlowFirstPost : public test::CRecordingTarget {
public:
    void Post(unsigned msg, uintptr_t wParam, intptr_t lParam) override {
        if (!posting.exchange(true)) SleepMs(200);
        CRecordingTarget::Post(msg, wParam, lParam);
    }
    std::atomic<bool> posting{false};
};

// The stop comes between the worker's last exchange and its post, without the channel's
// lock (as a thread object's destructor stops it): the post under way finishes before the
// stop returns, and nothing is posted, written or exchanged after it.
TEST(RunControl, AStopDuringAPostWaitsForItAndNothingFollows) {
    CMagExpRig rig(9);
    CSlowFirstPost panel;
    ASSERT_EQ(StartRun(rig.family, CRunKind::kRecord, &panel), 0);
    while (!panel.posting)
        SleepMs(1);
    rig.exp.RecordThread->RequestStop();
    const size_t posted = panel.Messages().size();
    const size_t sent = Requests(rig).size();
    EXPECT_EQ(posted, 1u) << "the stop returned before the post under way ended";
    rig.exp.JoinRecordWorker();
    SleepMs(300);
    EXPECT_EQ(panel.Messages().size(), posted);
    EXPECT_EQ(Requests(rig).size(), sent);
    EXPECT_EQ(rig.exp.RecordRunRes, -1);
}

// A stop during an exchange lets that exchange end; the worker starts no other, even though
// the lock is free for it.
TEST(RunControl, AStopDuringAnExchangeLetsItEndAndStartsNoOther) {
    CMagExpRig rig(9);
    rig.device.Faults().Add(MAG_C_READ_SPEED, CFault{FaultKind::kDelay, 400, 1});
    ASSERT_EQ(StartRun(rig.family, CRunKind::kRecord, &rig.panel), 0);
    SleepMs(150);
    rig.exp.RecordThread->RequestStop();
    const auto sent = Requests(rig);
    rig.exp.JoinRecordWorker();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), RequestFrame(MAG_C_READ_SPEED, 0, 0));
    SleepMs(300);
    EXPECT_EQ(Requests(rig).size(), sent.size()) << "an exchange started after the stop";
    EXPECT_TRUE(rig.panel.Messages().empty());
    EXPECT_EQ(rig.exp.RecordRunRes, -1);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

rlim_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// In a child process whose address space is nearly used up, so that the system refuses
// the next thread (a new thread's stack does not fit).
TEST(RunControl, AThreadTheSystemRefusesGivesTheStartFailureCode) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' own allocations fail first";
    CMagExp mag;
    COhSExp ohs;
    const test::CTempDir runs;
    mag.journalFolder = runs.Dir();
    test::CRecordingTarget panel;
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{AddressSpaceInUse() + (4u << 20), AddressSpaceInUse() + (4u << 20)};
        setrlimit(RLIMIT_AS, &limit);
        // Stacks of ended threads may be reused; hold sleeping threads until none is left.
        std::vector<std::unique_ptr<CWorkerThread>> held;
        while (held.size() < 100) {
            auto thread = CWorkerThread::Start([] { return SleepUnlessStopped(60000) ? 0 : 1; });
            if (!thread) break;
            held.push_back(std::move(thread));
        }
        CMagFamily magFamily(mag);
        COhsFamily ohsFamily(ohs);
        const bool refused =
            StartRun(magFamily, CRunKind::kRecord, &panel) == -2 && !mag.RecordThread &&
            StartRun(ohsFamily, CRunKind::kSpeed, &panel) == -2 && !ohs.SpeedThread;
        _exit(held.size() < 100 && refused ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quorvel
