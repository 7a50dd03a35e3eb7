// Runs that survive a loose cable: the simulator is unplugged and put back mid-run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "device/mag_commands.h"
#include "device/ohs_commands.h"
#include "engine/control/run_control.h"
#include "engine/workers/worker_messages.h"
#include "support/exp_rig.h"

namespace quorvel {
namespace {

using sim::CFault;
using sim::FaultKind;
using test::CMagExpRig;
using test::COhsExpRig;
using test::CPosted;

struct CGapCase {
    // A label for SCOPED_TRACE, so a failure names the command set it happened on.
    const char* what;
    int model;
    std::vector<uint8_t> restored;  // what goes out after the handshake, before any reading
};

// The messages between the first "connection lost" and "answers again".
struct CGap {
    // The number of link-state messages that reported the link as lost; each one opens the gap or
    // keeps it open.
    int lostMessages = 0;
    // The number of record-data messages posted while the gap was open; a program going through a
    // gap must post none.
    int samplesInside = 0;
    // Set once a kLinkBack message closes a gap, and left false if the link never comes back.
    bool back = false;
};

CGap GapOf(const std::vector<CPosted>& messages) {
    CGap gap;
    bool inside = false;
    for (const CPosted& m : messages) {
        // Any link-state message other than kLinkBack counts as lost, so the gap opens on the
        // first one and stays open until kLinkBack; if several gaps occur, their counts add up.
        if (m.msg == WM_LINK_STATE && m.lParam != kLinkBack) {
            inside = true;
            ++gap.lostMessages;
        } else if (m.msg == WM_LINK_STATE) {
            inside = false;
            gap.back = true;
        } else if (m.msg == WM_RECORD_DATA && inside) {
            ++gap.samplesInside;
        }
    }
    return gap;
}

std::vector<uint8_t> Head(const std::vector<uint8_t>& codes, size_t n) {
    // Returns at most n codes, or fewer when the list is shorter, so comparing with an expected
    // prefix never reads past the end.
    return {codes.begin(), codes.begin() + static_cast<long>(std::min(n, codes.size()))};
}

// A 10 s gap in the middle of a 16 s run phase: the program completes on its own clock,
// sends its step's values again after the handshake, and records nothing in the gap.
void RunProgramThroughAGap(const CGapCase& c) {
    SCOPED_TRACE(c.what);
    CMagExpRig rig(c.model);
    rig.exp.AppendStep(MagStepPrm{16.0f, 300, 40.0f, 0.0f, 1});
    const int64_t start = MonotonicMs();
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 2, 5000));
    // The transcript is cleared once the device is gone, so the codes read afterwards start with
    // what was sent after the reconnect, which is why the first one must be the handshake.
    rig.device.Vanish(10000);
    rig.device.Transcript().Clear();
    ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 40000));
    const int64_t took = MonotonicMs() - start;
    rig.exp.JoinProgWorker();
    EXPECT_EQ(rig.exp.ProgRunRes, 0);
    EXPECT_EQ(rig.panel.Messages().back().wParam, 0u) << "completed";
    const CGap gap = GapOf(rig.panel.Messages());
    EXPECT_EQ(gap.samplesInside, 0);
    // At least four lost-link messages within the 10 s, as the worker reports about once a second
    // while it retries.
    EXPECT_GE(gap.lostMessages, 4) << "about once a second while it retries";
    EXPECT_TRUE(gap.back);
    EXPECT_LE(rig.panel.Count(WM_RECORD_DATA), 8) << "16 s less the 10 s gap";
    // 16 s of run time plus 2 s and 6 s of slack; a program whose clock stopped during the gap
    // would take at least 26 s.
    EXPECT_LT(took, 16000 + 2000 + 6000) << "the program's clock ran through the gap";
    const auto codes = rig.Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), CMD_HANDSHAKE);
    // The restored commands are looked for from the first occurrence of their first code, and the
    // codes that follow must match the whole list.
    const auto after = std::find(codes.begin(), codes.end(), c.restored.front());
    ASSERT_NE(after, codes.end());
    EXPECT_EQ(Head(std::vector<uint8_t>(after, codes.end()), c.restored.size()), c.restored)
        << "the step's values are sent again";
}

TEST(LinkGap, AProgramRunsThroughATenSecondUnplugOnBothCommandSets) {
    // Model 9 speaks the C command set and model 1 the B set; each restores its step's values with
    // its own commands.
    const CGapCase cases[] = {
        {"C set", 9, {MAG_C_SET_SPEED, MAG_C_STIR_SWITCH, MAG_C_SET_TEMP, MAG_C_HEAT_SWITCH}},
        {"B set", 1, {MAG_B_SET_SPEED, MAG_B_READ_STATE}},
    };
    std::vector<std::thread> runs;
    for (const CGapCase& c : cases)
        runs.emplace_back([&c] { RunProgramThroughAGap(c); });
    for (auto& r : runs)
        r.join();
}

// Longer than the grace period: the run ends as it always did, with its failure.
TEST(LinkGap, AGapLongerThanTheGraceEndsTheRunWithItsFailure) {
    CMagExpRig rig(9);
    // A grace period of 3 s, with a device that never comes back, so the run must fail once the
    // grace is used up.
    rig.exp.linkGraceMs = 3000;
    rig.exp.AppendStep(MagStepPrm{60.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 1, 5000));
    // With -1 the device stays gone for the rest of the test, as the final check on
    // GapOf(...).back confirms.
    rig.device.Vanish(-1);
    ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 20000));
    rig.exp.JoinProgWorker();
    EXPECT_EQ(rig.exp.ProgRunRes, 1);
    EXPECT_EQ(rig.panel.Messages().back().wParam, 1u);
    std::vector<CPosted> lost;
    for (const CPosted& m : rig.panel.Messages()) {
        if (m.msg == WM_LINK_STATE) lost.push_back(m);
    }
    ASSERT_GE(lost.size(), 2u);
    // The first lost-link message names the run it belongs to by that run's end message, and it
    // gives the full 3 s of grace left.
    EXPECT_EQ(lost.front().wParam, WM_PROGRAM_END) << "names the run";
    EXPECT_EQ(lost.front().lParam, 3) << "seconds of the grace left";
    // The failure comes no sooner than the grace period after the first lost-link message, with
    // 100 ms of slack.
    EXPECT_GE(rig.panel.Messages().back().atMs - lost.front().atMs, 2900);
    EXPECT_FALSE(GapOf(rig.panel.Messages()).back);
    // The failure recorded is the command that first went wrong, not the handshake retried
    // afterwards.
    EXPECT_NE(rig.exp.LastFailure().code, CMD_HANDSHAKE) << "the command that failed first";
}

// A reply that fails its check no longer ends a run: the next second it goes on.
TEST(LinkGap, ABadReplyMidRunIsRetriedAndTheSetValuesSentAgain) {
    {
        CMagExpRig rig(9);
        rig.exp.SetSpeed = 500;
        ASSERT_EQ(StartRun(rig.family, CRunKind::kSpeed, &rig.panel), 0);
        ASSERT_TRUE(rig.panel.WaitFor(WM_SPEED_DATA, 1, 5000));
        rig.device.Faults().Add(MAG_C_READ_SPEED, CFault{FaultKind::kBadChecksum, 0, 1});
        rig.device.Transcript().Clear();
        // The second link-state message is the one that reports the link back.
        ASSERT_TRUE(rig.panel.WaitFor(WM_LINK_STATE, 2, 8000));
        ASSERT_TRUE(rig.panel.WaitFor(WM_SPEED_DATA, 2, 5000));
        ASSERT_EQ(StopRun(rig.family, CRunKind::kSpeed), 0);
        // No end message was posted, so the speed run went on after the bad reply.
        EXPECT_EQ(rig.panel.Count(WM_SPEED_RUN_END), 0);
        const auto codes = rig.Codes();
        // The reading that failed, then the handshake, then the set speed and stir switch sent
        // again, then the next reading.
        const std::vector<uint8_t> retried = {MAG_C_READ_SPEED, CMD_HANDSHAKE, MAG_C_SET_SPEED,
                                              MAG_C_STIR_SWITCH, MAG_C_READ_SPEED};
        EXPECT_EQ(Head(codes, retried.size()), retried);
    }
    {
        COhsExpRig rig(3);
        // A 4 s program on an overhead stirrer of model 3; after its handshake it must restore the
        // time, level and speed, then switch stirring on, and still end with outcome 0.
        rig.exp.AppendStep(OhSStepPrm{4.0f, 300, 1});
        ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
        ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 1, 5000));
        rig.device.Faults().Add(OHS_C_READ_SPEED, CFault{FaultKind::kBadChecksum, 0, 1});
        rig.device.Transcript().Clear();
        ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 15000));
        rig.exp.JoinProgWorker();
        EXPECT_EQ(rig.exp.ProgRunRes, 0);
        const auto codes = rig.Codes();
        const auto handshake = std::find(codes.begin(), codes.end(), CMD_HANDSHAKE);
        ASSERT_NE(handshake, codes.end());
        EXPECT_EQ(Head(std::vector<uint8_t>(handshake, codes.end()), 5),
                  (std::vector<uint8_t>{CMD_HANDSHAKE, OHS_C_SET_TIME, OHS_C_SELECT_LEVEL,
                                        OHS_C_SET_SPEED, OHS_C_STIR_SWITCH}));
    }
}

}  // namespace
}  // namespace quorvel
