/*
 * Checks how a program plan predicts its duration and what remains after any phase, how a position
 * survives being packed into two message parameters, how the program clock corrects its end time
 * from positions and samples, and the progress and duration texts in English and Chinese. Plans
 * are built from step lists by MagProgramPlan or OhsProgramPlan. A clock is started with Begin on
 * a plan and a start time, then fed OnPosition before the samples of each phase. Text tests switch
 * the shared language singleton and put it back at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/program/program_clock.h"
#include "engine/program/program_plan.h"
#include "engine/program/progress_text.h"
#include "language/language_info.h"
#include "platform/local_time.h"

namespace quorvel {
namespace {

// Appends the steps in vector order, so the first entry becomes step 1 of the plan.
CNodeList<MagStepPrm> MagSteps(const std::vector<MagStepPrm>& steps) {
    CNodeList<MagStepPrm> list;
    for (const MagStepPrm& s : steps)
        list.Append(s);
    return list;
}

// Each run time becomes one step with speed 300 and third field 1; only the run times vary between
// the overhead cases.
CNodeList<OhSStepPrm> OhsSteps(const std::vector<float>& runTimes) {
    CNodeList<OhSStepPrm> list;
    for (const float t : runTimes)
        list.Append(OhSStepPrm{t, 300, 1});
    return list;
}

// The prediction adds what the workers do: ticks of whole seconds, the pause after every
// cycle (magnetic with a motor: 2 s; overhead with a motor: 1 s) and between steps
// (magnetic and overhead C set 0.5 s, overhead B set 2 s), skipped steps included.
TEST(ProgramPlan, PredictsTheDurationAsTheWorkersWalkTheProgram) {
    // Worked examples for the table: {60, 300, 40, 30, 1} is 60 s run, 30 s rest and the 2 s motor
    // pause, 92 s; {10, 300, 40, 5, 3} is 17 s a cycle; 10.9 s and 0.9 s become 10 s and 0 s, plus
    // 2 s; in the 2 h 35 min case a cycle of step 1 is 3000 + 600 + 2 s and step 2 is 2100 + 2 s.
    // Overhead C steps of 30, 0.5 and 20 s give 31, 1 and 21 s, with 0.5 s between them.
    const struct {
        const char* what;
        CProgramPlan plan;
        int64_t ms;
    } cases[] = {
        {"empty magnetic program", MagProgramPlan(MagSteps({}), true), 0},
        {"one step, one cycle", MagProgramPlan(MagSteps({{60, 300, 40, 30, 1}}), true), 92000},
        {"without a motor no pause after a cycle",
         MagProgramPlan(MagSteps({{60, -1, 40, 30, 1}}), false), 90000},
        {"three cycles", MagProgramPlan(MagSteps({{10, 300, 40, 5, 3}}), true), 3 * 17000},
        {"fractions of a second are dropped",
         MagProgramPlan(MagSteps({{10.9f, 300, 40, 0.9f, 1}}), true), 12000},
        {"zero-length phases still pause", MagProgramPlan(MagSteps({{0, 300, 40, 0, 2}}), true),
         4000},
        {"cycles of 0 or less skip a step, not the pause between steps",
         MagProgramPlan(MagSteps({{10, 300, 40, 0, 1}, {99, 300, 40, 9, 0}, {5, 300, 40, 0, -3}}),
                        true),
         12000 + 500 + 0 + 500 + 0},
        {"2 h 35 min",
         MagProgramPlan(MagSteps({{3000, 300, 40, 600, 2}, {2100, 300, 40, 0, 1}}), true),
         2 * 3602000 + 500 + 2102000},
        {"overhead C set", OhsProgramPlan(OhsSteps({30, 0.5f, 20}), true, false),
         31000 + 500 + 1000 + 500 + 21000},
        {"overhead B set", OhsProgramPlan(OhsSteps({30, 20}), true, true), 31000 + 2000 + 21000},
        {"overhead without a motor", OhsProgramPlan(OhsSteps({30, 20}), false, false),
         30000 + 500 + 20000},
        {"sums that overflow stay at the largest value",
         MagProgramPlan(MagSteps({{2e9f, 1, 1, 2e9f, 2147483647}, {2e9f, 1, 1, 0, 2147483647}}),
                        true),
         std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT_EQ, so the trace puts the case's name on any failure.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProgramDurationMs(c.plan), c.ms);
    }
}

// Here the whole program is 3 × (10 + 5 + 2) s, 0.5 s, the skipped step, 0.5 s and 7 + 2 s, 61 s
// in all. A position's value leaves out the phase itself: after cycle 1's rest, 15 s of the 61 s
// are gone, and the 2 s pause after that cycle is still ahead.
TEST(ProgramPlan, WhatFollowsAPhaseIsTheRestOfTheProgram) {
    // Step 1: 10 s run, 5 s rest, 3 cycles; step 2 skipped; step 3: 7 s run, 1 cycle.
    const CProgramPlan plan = MagProgramPlan(
        MagSteps({{10, 300, 40, 5, 3}, {9, 300, 40, 9, 0}, {7, 300, 40, 0, 1}}), true);
    const int64_t whole = ProgramDurationMs(plan);
    const int64_t lastStep = 500 + 500 + 9000;
    EXPECT_EQ(MsAfterPhase(plan, {1, 1, CProgPhase::kRun, 10}), whole - 10000);
    EXPECT_EQ(MsAfterPhase(plan, {1, 1, CProgPhase::kRest, 5}), whole - 15000);
    // After the last cycle's rest, only its 2 s pause and the 10 s of lastStep remain.
    EXPECT_EQ(MsAfterPhase(plan, {1, 3, CProgPhase::kRest, 5}), 2000 + lastStep);
    EXPECT_EQ(MsAfterPhase(plan, {3, 1, CProgPhase::kRun, 7}), 2000);
    // Step 3's zero-length rest still has the 2 s motor pause after it.
    EXPECT_EQ(MsAfterPhase(plan, {3, 1, CProgPhase::kRest, 0}), 2000);
    // Step 0, step 4 of a three-step plan, cycle 4 of a three-cycle step and the skipped step 2
    // all lie outside the plan and give 0.
    for (const CProgPosition outside :
         {CProgPosition{0, 1, CProgPhase::kRun, 1}, CProgPosition{4, 1, CProgPhase::kRun, 1},
          CProgPosition{1, 4, CProgPhase::kRun, 1}, CProgPosition{2, 1, CProgPhase::kRun, 1}}) {
        EXPECT_EQ(MsAfterPhase(plan, outside), 0) << outside.step << "/" << outside.cycle;
    }
}

TEST(ProgramPlan, PositionsSurviveTheMessageParameters) {
    for (const CProgPosition p :
         {CProgPosition{1, 1, CProgPhase::kRun, 0},
          CProgPosition{2, 100000, CProgPhase::kRest, 360000},
          CProgPosition{2147483647, 2147483647, CProgPhase::kRest, 2147483647}}) {
        // Even the largest int values for step, cycle and seconds must come back unchanged after
        // packing into the two parameters and unpacking with PositionOf.
        EXPECT_EQ(PositionOf(PositionWParam(p), PositionLParam(p)), p);
    }
}

// A program of one step: 10 s run, 4 s rest, 2 cycles, and a motor (2 s after a cycle).
class ProgramClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Before any position arrives, the clock's end is kStart plus the plan's prediction.
        clock.Begin(MagProgramPlan(MagSteps({{10, 300, 40, 4, 2}}), true), kStart);
    }
    static constexpr int64_t kStart = 1'000'000;
    // One cycle is 10 s run, 4 s rest and the 2 s pause, taken twice.
    static constexpr int64_t kWhole = 2 * 16000;
    CProgramClock clock;
};

TEST_F(ProgramClockTest, CountsDownAPhaseOneSampleASecond) {
    EXPECT_EQ(clock.EndMs(), kStart + kWhole) << "before the first phase: the prediction";
    // The position at +30 ms does not start the countdown; the first sample at +60 ms does, which
    // is why 10000 ms are still left after it.
    clock.OnPosition({1, 1, CProgPhase::kRun, 10}, kStart + 30);
    clock.OnSample(kStart + 60);
    EXPECT_EQ(clock.PhaseLeftMs(), 10000);
    for (int s = 1; s <= 9; ++s)
        clock.OnSample(kStart + 60 + s * 1000);
    EXPECT_EQ(clock.PhaseLeftMs(), 1000);
    EXPECT_EQ(clock.EndMs(), kStart + 60 + kWhole) << "the phase began with its first sample";
    // Per mille is elapsed over total, counted from kStart: at +16030 ms of an end at +32060 ms,
    // exactly half, 500.
    EXPECT_EQ(clock.PerMille(kStart + 30 + kWhole / 2), 500);
}

TEST_F(ProgramClockTest, ASlowInstrumentMovesTheEnd) {
    clock.OnPosition({1, 1, CProgPhase::kRun, 10}, kStart);
    clock.OnSample(kStart);
    for (int s = 1; s <= 5; ++s)
        clock.OnSample(kStart + s * 1400);  // each tick takes 1.4 s
    // Five samples count five ticks however long they took, leaving 5000 ms; the end is the 7000
    // ms already spent, those 5000 ms and the 22000 ms that follow the run phase.
    EXPECT_EQ(clock.PhaseLeftMs(), 5000);
    EXPECT_EQ(clock.EndMs(), kStart + 7000 + 5000 + (kWhole - 10000));
}

TEST_F(ProgramClockTest, TheSecondsOfAGapCountAsTheWorkerCountsThem) {
    clock.OnPosition({1, 2, CProgPhase::kRun, 10}, kStart);
    // Two samples a second apart leave 9000 ms.
    clock.OnSample(kStart + 20);
    clock.OnSample(kStart + 1020);
    const int64_t endBeforeGap = clock.EndMs();
    // Between samples the remaining time runs on with the wall clock, 4480 ms after the last
    // sample giving 5000 ms, while EndMs stays where the last sample set it.
    EXPECT_EQ(clock.PhaseLeftMsAt(kStart + 5500), 5000) << "the phase runs on in the gap";
    EXPECT_EQ(clock.EndMs(), endBeforeGap);
    // The 7010 ms gap counts as seven ticks, 9000 − 7000 = 2000 ms; the end adds the 4 s rest and
    // the 2 s pause of this last cycle.
    clock.OnSample(kStart + 8030);  // seven seconds without an answer
    EXPECT_EQ(clock.PhaseLeftMs(), 2000);
    EXPECT_EQ(clock.EndMs(), kStart + 8030 + 2000 + 4000 + 2000);
    EXPECT_EQ(clock.CycleCount(), 2);
}

TEST_F(ProgramClockTest, NothingCountsOnceTheProgramEnded) {
    clock.OnPosition({1, 1, CProgPhase::kRun, 10}, kStart);
    clock.End();
    // After End, later positions and samples are ignored: the phase stays the run phase and, no
    // sample having been counted, its time stays 10000 ms.
    clock.OnPosition({1, 1, CProgPhase::kRest, 4}, kStart + 10000);
    clock.OnSample(kStart + 10010);
    EXPECT_FALSE(clock.Running());
    EXPECT_EQ(clock.Position().phase, CProgPhase::kRun);
    EXPECT_EQ(clock.PhaseLeftMs(), 10000);
}

// A waiting step's ramp comes before its run time and counts in the prediction; the
// first step ramps from a plate temperature nobody knows yet, and later cycles of a step
// start at its own temperature. A ramp whose step does not wait runs in the run time.
TEST(ProgramPlan, HeldRampsCountAndWaitingMakesTheDurationAMinimum) {
    // The two fields after the cycle count are the wait flag and the ramp rate in degrees a
    // minute.
    const MagStepPrm first{60, 300, 80, 0, 1, true, 1.0f};
    const MagStepPrm hotter{60, 300, 120, 0, 2, true, 2.0f};   // 40 degrees at 2 a minute
    const MagStepPrm cooler{60, 300, 100, 0, 1, false, 0.5f};  // in its run time
    const CProgramPlan plan = MagProgramPlan(MagSteps({first, hotter, cooler}), false);
    // plain counts the run times and the 0.5 s between steps, with no motor pause. Only hotter's
    // ramp adds to it, once: 40 degrees up from first's 80 at 2 a minute is 20 minutes. first's
    // ramp has no known start, and hotter's second cycle starts at 120.
    const int64_t plain = 60000 + 500 + 2 * 60000 + 500 + 60000;
    EXPECT_EQ(ProgramDurationMs(plan), plain + 20 * 60000);
    // WaitsFrom with no step asks about the whole plan; from step 3 on only cooler is left, and it
    // does not wait.
    EXPECT_TRUE(WaitsFrom(plan));
    EXPECT_TRUE(WaitsFrom(plan, 2));
    EXPECT_FALSE(WaitsFrom(plan, 3));
    // As for a run phase, the value leaves out the phase itself: hotter's second cycle of 60 s,
    // the 0.5 s pause and cooler's 60 s.
    EXPECT_EQ(MsAfterPhase(plan, {2, 1, CProgPhase::kWait, 60}), 60000 + 500 + 60000)
        << "a waiting run phase has its whole time and the rest still to come";

    // With the third argument false the plan counts no ramp time and nothing waits, as the
    // expectations below show.
    const CProgramPlan noHeater = MagProgramPlan(MagSteps({first, hotter, cooler}), false, false);
    EXPECT_EQ(ProgramDurationMs(noHeater), plain);
    EXPECT_FALSE(WaitsFrom(noHeater));
}

// While a run phase waits, its time stands still and the end moves out with the clock.
TEST_F(ProgramClockTest, AWaitingPhaseDoesNotCountItsSamples) {
    // The end below keeps kWhole, since the ramp of a first step is never predicted.
    clock.Begin(MagProgramPlan(MagSteps({{10, 300, 40, 4, 2, true}}), true), kStart);
    clock.OnPosition({1, 1, CProgPhase::kWait, 10}, kStart);
    for (int s = 0; s <= 30; ++s)
        clock.OnSample(kStart + s * 1000);
    // 31 samples during the wait leave the run time at 10000 ms and push the end out by the 30 s
    // they spanned.
    EXPECT_EQ(clock.PhaseLeftMs(), 10000);
    EXPECT_EQ(clock.EndMs(), kStart + 30000 + kWhole);
    EXPECT_TRUE(clock.EndIsEarliest());
    clock.OnPosition({1, 1, CProgPhase::kRun, 10}, kStart + 31000);
    clock.OnSample(kStart + 31000);
    clock.OnSample(kStart + 32000);
    EXPECT_EQ(clock.PhaseLeftMs(), 9000);
    EXPECT_TRUE(clock.EndIsEarliest()) << "the second cycle waits again";
    // EndIsEarliest turns false only once the run of the last waiting cycle has begun.
    clock.OnPosition({1, 2, CProgPhase::kRun, 10}, kStart + 60000);
    EXPECT_FALSE(clock.EndIsEarliest());
}

TEST(ProgressText, RampingAndWaitingInBothLanguages) {
    CLanguageInfo* texts = CLanguageInfo::GetInstance();
    // The language is a field of a shared singleton, so it is saved here and put back for the
    // other tests.
    const int before = texts->language;
    CProgramClock clock;
    const CProgramPlan plan =
        MagProgramPlan(MagSteps({{60, 300, 80, 0, 1, true}, {60, 300, 120, 0, 1, false, 1}}), true);
    const int64_t nowEpoch = 1'800'000'000;
    clock.Begin(plan, 0);
    texts->language = kEnglish;
    // Step 1 is 60 s and the 2 s pause, then 0.5 s, then step 2's 62 s with its ramp inside its
    // run time: 124.5 s, shown as 2 min 5 s, and at least because step 1 waits.
    EXPECT_EQ(ProgressLineText(clock, 0, nowEpoch), "Predicted duration: at least 2 min 5 s");
    clock.OnPosition({1, 1, CProgPhase::kWait, 60}, 0);
    // The plate temperature is given in tenths of a degree, so 764 reads as 76.4 °C.
    clock.OnPlateTemperature(764);
    const std::string line = ProgressLineText(clock, 0, nowEpoch);
    EXPECT_NE(line.find("step 1 of 2 · cycle 1 of 1 · waiting for 80.0 °C (now 76.4 °C) · "
                        "00:01:00 left · ends at "),
              std::string::npos)
        << line;
    // While the program still waits, the line ends with " or later", nine characters.
    EXPECT_EQ(line.substr(line.size() - 9), " or later") << line;
    texts->language = kChinese;
    EXPECT_NE(ProgressLineText(clock, 0, nowEpoch).find("等待 80.0 ℃（当前 76.4 ℃）"),
              std::string::npos);
    clock.OnPosition({2, 1, CProgPhase::kRamp, 60}, 0);
    const std::string ramping = ProgressLineText(clock, 0, nowEpoch);
    EXPECT_NE(ramping.find("渐变至 120.0 ℃"), std::string::npos) << ramping;
    // Step 2 does not wait, so the Chinese line no longer carries the earliest-end marker.
    EXPECT_EQ(ramping.find("最早"), std::string::npos) << "nothing waits any more";
    texts->language = kEnglish;
    EXPECT_NE(ProgressLineText(clock, 0, nowEpoch).find("· ramping to 120.0 °C ·"),
              std::string::npos);
    texts->language = before;
}

TEST(ProgressText, DurationsAndTheLineInBothLanguages) {
    CLanguageInfo* texts = CLanguageInfo::GetInstance();
    const int before = texts->language;
    texts->language = kEnglish;
    EXPECT_EQ(DurationText(40400), "40 s");
    EXPECT_EQ(DurationText(725000), "12 min 5 s");
    // Durations of an hour or more show hours and minutes, rounded: 2 h 34 min 50 s reads 2 h 35
    // min, just as 40.4 s reads 40 s.
    EXPECT_EQ(DurationText((2 * 3600 + 34 * 60 + 50) * 1000LL), "2 h 35 min");
    EXPECT_EQ(PredictedDurationText(0), "Predicted duration: 0 s");

    CProgramClock clock;
    const CProgramPlan plan = MagProgramPlan(
        MagSteps({{60, 300, 40, 0, 1}, {3600, 300, 40, 60, 3}, {60, 300, 40, 0, 1}}), true);
    const int64_t nowEpoch = 1'800'000'000;  // a whole minute
    clock.Begin(plan, 0);
    clock.OnPosition({2, 1, CProgPhase::kRun, 3600}, 0);
    // The end is now plus what follows the phase plus the phase's own 3600 s; adding 500 before
    // the division rounds the milliseconds to the nearest second.
    const int64_t endS = nowEpoch + (MsAfterPhase(plan, clock.Position()) + 3600000 + 500) / 1000;
    const std::string end = ClockText(LocalTimeOf(endS), LocalTimeOf(nowEpoch));
    EXPECT_EQ(ProgressLineText(clock, 0, nowEpoch),
              "step 2 of 3 · cycle 1 of 3 · run · 01:00:00 left · ends at " + end);
    texts->language = kChinese;
    EXPECT_EQ(ProgressLineText(clock, 0, nowEpoch),
              "第 2/3 步 · 第 1/3 次循环 · 运行 · 剩余 01:00:00 · " + end + " 结束");
    EXPECT_EQ(DurationText(725000), "12 分 5 秒");
    texts->language = before;

    const CLocalTime now{2026, 12, 12, 23, 50, 0};
    // A time on the same day shows only hours and minutes; a time on another day adds month and
    // day.
    EXPECT_EQ(ClockText({2026, 12, 12, 23, 59, 0}, now), "23:59");
    EXPECT_EQ(ClockText({2026, 12, 13, 3, 40, 0}, now), "12/13 03:40") << "another day";
}

}  // namespace
}  // namespace quorvel
