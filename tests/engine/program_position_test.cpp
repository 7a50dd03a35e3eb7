#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/control/run_control.h"
#include "engine/program/program_position.h"
#include "engine/workers/worker_messages.h"
#include "support/exp_rig.h"

namespace quorvel {
namespace {

using test::CMagExpRig;
using test::COhsExpRig;
using test::CPosted;
using ::testing::ElementsAreArray;

// The positions posted, each with the samples that followed it before the next message
// other than a sample.
struct CPhaseSeen {
    CProgPosition at;
    int samples;
    bool operator==(const CPhaseSeen&) const = default;
};

std::vector<CPhaseSeen> PhasesOf(const std::vector<CPosted>& messages) {
    std::vector<CPhaseSeen> phases;
    for (const CPosted& m : messages) {
        if (m.msg == WM_PROG_POSITION) phases.push_back({PositionOf(m.wParam, m.lParam), 0});
        if (m.msg == WM_RECORD_DATA && !phases.empty()) ++phases.back().samples;
    }
    return phases;
}

void PrintTo(const CPhaseSeen& p, std::ostream* os) {
    *os << "step " << p.at.step << " cycle " << p.at.cycle << " phase "
        << static_cast<int>(p.at.phase) << " " << p.at.seconds << " s, " << p.samples << " samples";
}

// Every phase is announced before its samples, in order, zero-length phases too; a step
// of no cycles announces nothing.
TEST(ProgramPosition, AMagneticProgramAnnouncesEachPhaseBeforeItsSamples) {
    CMagExpRig rig(3);  // no motor: no pause after a cycle
    rig.exp.AppendStep(MagStepPrm{2.0f, -1, 40.0f, 1.0f, 2});
    rig.exp.AppendStep(MagStepPrm{0.9f, -1, 45.0f, 0.0f, 1});
    rig.exp.AppendStep(MagStepPrm{5.0f, -1, 60.0f, 5.0f, 0});
    rig.exp.AppendStep(MagStepPrm{1.0f, -1, 50.0f, 0.0f, 1});
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 30000));
    rig.exp.JoinProgWorker();
    constexpr CProgPhase kRun = CProgPhase::kRun, kRest = CProgPhase::kRest;
    const std::vector<CPhaseSeen> expected = {
        {{1, 1, kRun, 2}, 2}, {{1, 1, kRest, 1}, 1}, {{1, 2, kRun, 2}, 2}, {{1, 2, kRest, 1}, 1},
        {{2, 1, kRun, 0}, 0}, {{2, 1, kRest, 0}, 0}, {{4, 1, kRun, 1}, 1}, {{4, 1, kRest, 0}, 0},
    };
    EXPECT_THAT(PhasesOf(rig.panel.Messages()), ElementsAreArray(expected));
    EXPECT_EQ(rig.panel.Messages().back().msg, WM_PROGRAM_END);
}

TEST(ProgramPosition, AnOverheadProgramAnnouncesEachStepsRunPhase) {
    for (const int model : {3, 0}) {  // C set and B set
        SCOPED_TRACE(model);
        COhsExpRig rig(model);
        rig.exp.AppendStep(OhSStepPrm{2.0f, 300, 1});
        rig.exp.AppendStep(OhSStepPrm{0.5f, 400, 1});
        ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
        ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 30000));
        rig.exp.JoinProgWorker();
        const std::vector<CPhaseSeen> expected = {{{1, 1, CProgPhase::kRun, 2}, 2},
                                                  {{2, 1, CProgPhase::kRun, 0}, 0}};
        EXPECT_THAT(PhasesOf(rig.panel.Messages()), ElementsAreArray(expected));
    }
}

// Phases of a second follow each other quickly: a stop between them leaves no position
// (and nothing else) behind.
TEST(ProgramPosition, NothingIsAnnouncedAfterAStop) {
    CMagExpRig rig(3);
    rig.exp.AppendStep(MagStepPrm{1.0f, -1, 40.0f, 1.0f, 1000});
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_PROG_POSITION, 3, 10000));
    ASSERT_EQ(StopRun(rig.family, CRunKind::kProgram), 0);
    const size_t posted = rig.panel.Messages().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(rig.panel.Messages().size(), posted);
    EXPECT_EQ(rig.panel.Count(WM_PROGRAM_END), 0);
}

}  // namespace
}  // namespace quorvel
