// Program steps that wait for their temperature and ramp it, against a simulated plate
// that heats slowly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "device/mag_commands.h"
#include "engine/control/run_control.h"
#include "engine/program/program_position.h"
#include "engine/workers/worker_messages.h"
#include "support/exp_rig.h"

namespace quorvel {
namespace {

using test::CMagExpRig;
using test::CPosted;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr CProgPhase kRun = CProgPhase::kRun, kRest = CProgPhase::kRest,
                     kRampHeld = CProgPhase::kRampHeld, kWait = CProgPhase::kWait;

void RunProgram(CMagExpRig& rig, int timeoutMs) {
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, timeoutMs));
    rig.exp.JoinProgWorker();
    EXPECT_EQ(rig.exp.ProgRunRes, 0);
}

std::vector<CProgPosition> Positions(const std::vector<CPosted>& messages) {
    std::vector<CProgPosition> positions;
    for (const CPosted& m : messages) {
        if (m.msg == WM_PROG_POSITION) positions.push_back(PositionOf(m.wParam, m.lParam));
    }
    return positions;
}

// The plate temperatures the worker read while the phase announced at `from` waited.
std::vector<int> PlateReadings(const std::vector<CPosted>& messages, size_t from) {
    std::vector<int> tenths;
    for (size_t i = from + 1; i < messages.size() && messages[i].msg != WM_PROG_POSITION; ++i) {
        if (messages[i].msg == WM_PROG_HOLD && messages[i].lParam == 0)
            tenths.push_back(static_cast<int>(messages[i].wParam));
    }
    return tenths;
}

size_t IndexOfPosition(const std::vector<CPosted>& messages, CProgPhase phase) {
    for (size_t i = 0; i < messages.size(); ++i) {
        if (messages[i].msg == WM_PROG_POSITION &&
            PositionOf(messages[i].wParam, messages[i].lParam).phase == phase)
            return i;
    }
    return messages.size();
}

// The motor and the heater are set as the step starts; its run time counts from the
// sample in which the plate came within 2 degrees of 40.0.
TEST(ProgramHold, AWaitingStepsTimeStartsOnceThePlateIsWithinTheTolerance) {
    CMagExpRig rig(9);
    rig.Model().SetHeatLag(3.0);  // from 22 to 38 degrees in about 6.6 s
    rig.exp.AppendStep(MagStepPrm{3.0f, 300, 40.0f, 0.0f, 1, true});
    RunProgram(rig, 40000);
    const std::vector<uint8_t> codes = rig.Codes();
    ASSERT_GE(codes.size(), 4u);
    EXPECT_THAT(std::vector<uint8_t>(codes.begin(), codes.begin() + 4),
                ElementsAre(MAG_C_SET_SPEED, MAG_C_STIR_SWITCH, MAG_C_SET_TEMP, MAG_C_HEAT_SWITCH));
    const std::vector<CPosted> messages = rig.panel.Messages();
    EXPECT_THAT(Positions(messages),
                ElementsAre(CProgPosition{1, 1, kWait, 3}, CProgPosition{1, 1, kRun, 3},
                            CProgPosition{1, 1, kRest, 0}));
    const std::vector<int> plate = PlateReadings(messages, IndexOfPosition(messages, kWait));
    ASSERT_GE(plate.size(), 3u) << "the plate needs seconds to heat";
    for (size_t i = 0; i + 1 < plate.size(); ++i)
        EXPECT_GT(std::abs(plate[i] - 400), 20) << "still waiting at reading " << i;
    EXPECT_LE(std::abs(plate.back() - 400), 20) << "the run time starts with this reading";
    int runSamples = 0;
    for (size_t i = IndexOfPosition(messages, kRun); i < IndexOfPosition(messages, kRest); ++i) {
        if (messages[i].msg != WM_RECORD_DATA) continue;
        ++runSamples;
        EXPECT_EQ(messages[i].wParam >> 16, 300u) << "at the set speed from the step's start";
    }
    EXPECT_EQ(runSamples, 3);
    EXPECT_EQ(rig.panel.Count(WM_PROG_HOLD), static_cast<int>(plate.size()));
}

// A plate that cannot get there in time: the step gives up waiting, says so, and runs.
TEST(ProgramHold, TheLongestWaitEndsTheWaitingAndTheStepRunsItsTime) {
    CMagExpRig rig(9);
    rig.Model().SetHeatLag(3600.0);
    rig.exp.maxWaitSeconds = 2;
    rig.exp.AppendStep(MagStepPrm{2.0f, 300, 80.0f, 0.0f, 1, true});
    RunProgram(rig, 20000);
    const std::vector<CPosted> messages = rig.panel.Messages();
    EXPECT_THAT(Positions(messages),
                ElementsAre(CProgPosition{1, 1, kWait, 2}, CProgPosition{1, 1, kRun, 2},
                            CProgPosition{1, 1, kRest, 0}));
    const size_t run = IndexOfPosition(messages, kRun);
    ASSERT_GT(run, 0u);
    EXPECT_EQ(messages[run - 1].msg, WM_PROG_HOLD);
    EXPECT_EQ(messages[run - 1].lParam, kHoldTimedOut);
}

struct CSetPoint {
    double ms;  // on the simulator's clock
    int tenths;
};

std::vector<CSetPoint> SetTemperatureFrames(CMagExpRig& rig) {
    std::vector<CSetPoint> frames;
    for (const auto& e : rig.device.Transcript().Entries()) {
        if (e.request && e.bytes.size() == 6 && e.bytes[1] == MAG_C_SET_TEMP)
            frames.push_back({e.ms, (e.bytes[2] << 8) | e.bytes[3]});
    }
    return frames;
}

// One ramp's frames, from its start point to its end value: each a tenth or more on, at
// most one a second, and where the rate puts the set point at the frame's time.
void ExpectRamp(const std::vector<CSetPoint>& frames, size_t first, int to, double perMinute,
                size_t* last) {
    const CSetPoint start = frames[first];
    const double tenthsPerMs = perMinute * 10.0 / 60000.0;
    size_t i = first + 1;
    for (; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const CSetPoint& f = frames[i];
        const double expected = start.tenths + tenthsPerMs * (f.ms - start.ms);
        EXPECT_GT(f.tenths, frames[i - 1].tenths);
        EXPECT_GE(f.ms - frames[i - 1].ms, 950.0) << "at most one a second";
        EXPECT_LE(f.tenths, std::min<double>(to, expected + 1.0));
        EXPECT_GE(f.tenths, std::min<double>(to, expected - 1.5 * tenthsPerMs * 1000.0));
        if (f.tenths == to) break;
    }
    ASSERT_LT(i, frames.size()) << "the ramp reached " << to;
    *last = i;
}

// The first step ramps from the plate's temperature, the next from the set point before
// it; each waits for the end of its ramp and the plate before its time counts.
TEST(ProgramHold, RampsSendSetTemperaturesThatFollowTheRate) {
    CMagExpRig rig(9);
    rig.Model().SetHeatLag(1.0);
    rig.exp.AppendStep(MagStepPrm{1.0f, 300, 26.0f, 0.0f, 1, true, 50.0f});
    rig.exp.AppendStep(MagStepPrm{1.0f, 300, 30.0f, 0.0f, 1, true, 30.0f});
    RunProgram(rig, 60000);
    const std::vector<CSetPoint> frames = SetTemperatureFrames(rig);
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frames[0].tenths, 220) << "the plate's temperature at the start";
    size_t endOfFirst = 0;
    ExpectRamp(frames, 0, 260, 50.0, &endOfFirst);
    ASSERT_LT(endOfFirst + 1, frames.size());
    EXPECT_EQ(frames[endOfFirst + 1].tenths, 260) << "the second ramp starts where the first ended";
    size_t endOfSecond = 0;
    ExpectRamp(frames, endOfFirst + 1, 300, 30.0, &endOfSecond);
    EXPECT_EQ(endOfSecond + 1, frames.size()) << "nothing after the end value";
    const std::vector<CProgPosition> expected = {
        {1, 1, kRampHeld, 1}, {1, 1, kWait, 1}, {1, 1, kRun, 1}, {1, 1, kRest, 0},
        {2, 1, kRampHeld, 1}, {2, 1, kWait, 1}, {2, 1, kRun, 1}, {2, 1, kRest, 0}};
    EXPECT_THAT(Positions(rig.panel.Messages()), ElementsAreArray(expected));
}

}  // namespace
}  // namespace quorvel
