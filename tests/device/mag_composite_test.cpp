/*
 * Drives the magnetic instrument's composite operations against the simulator rig. It checks the
 * command codes they send, the simulated state they leave behind and the result code that names
 * the failing step. Each composite reads the state first and sends a toggle, a set value or mode
 * steps only when needed. The rig's transcript records every request, and tests clear it between
 * phases so each expectation sees only the newest commands.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "device/mag_commands.h"
#include "support/sim_rig.h"

namespace quorvel {
namespace {

using sim::CMagSimState;
using test::CMagSimRig;
using ::testing::ElementsAre;

// A running state with set speed 700 and set temperature 500; only the three switches vary between
// callers.
CMagSimState Running(bool stir, bool heat, bool timer) {
    CMagSimState s;
    s.stirOn = stir;
    s.heatOn = heat;
    s.timerOn = timer;
    s.setSpeed = 700;
    s.setTemp = 500;
    return s;
}

TEST(MagComposite, SwitchesToggleOnlyWhenTheStateDiffers) {
    CMagSimRig rig(1);
    rig.Model().SetState(Running(true, false, false));
    EXPECT_EQ(rig.proc.StartStirB(), 0);
    EXPECT_EQ(rig.proc.StartHeatB(), 0);
    EXPECT_EQ(rig.proc.StopTimerB(), 0);
    // Stir is already on and the timer already off, so only heat needs a toggle. Every call still
    // reads the state first.
    EXPECT_THAT(rig.Codes(), ElementsAre(MAG_B_READ_STATE, MAG_B_READ_STATE, MAG_B_TOGGLE_HEAT,
                                         MAG_B_READ_STATE));
    const auto s = rig.Model().State();
    EXPECT_TRUE(s.stirOn);
    EXPECT_TRUE(s.heatOn);
    // Cleared so the next expectation lists only the commands of the second phase.
    rig.device.Transcript().Clear();
    EXPECT_EQ(rig.proc.StopStirB(), 0);
    EXPECT_EQ(rig.proc.StopHeatB(), 0);
    EXPECT_EQ(rig.proc.StartTimerB(), 0);
    EXPECT_THAT(rig.Codes(), ElementsAre(MAG_B_READ_STATE, MAG_B_TOGGLE_STIR, MAG_B_READ_STATE,
                                         MAG_B_TOGGLE_HEAT, MAG_B_READ_STATE, MAG_B_TOGGLE_TIMER));
    EXPECT_FALSE(rig.Model().State().stirOn);
    EXPECT_TRUE(rig.Model().State().timerOn);
}

TEST(MagComposite, ResultsTellWhichStepFailed) {
    CMagSimRig rig(1);
    // A fault with count 1 spoils only the next matching request. A bad state read makes the start
    // return -1, and a refused toggle makes it return -2.
    rig.device.Faults().Add(MAG_B_READ_STATE, sim::CFault{sim::FaultKind::kBadChecksum, 0, 1});
    EXPECT_EQ(rig.proc.StartStirB(), -1) << "a bad state reply";
    rig.device.Faults().Add(MAG_B_TOGGLE_STIR, sim::CFault{sim::FaultKind::kNak, 0, 1});
    EXPECT_EQ(rig.proc.StartStirB(), -2);
}

TEST(MagComposite, ShortReplyStopsSendNothingWhenAlreadyOff) {
    CMagSimRig rig(2);
    EXPECT_EQ(rig.proc.StopHeatShortB(), 0);
    EXPECT_EQ(rig.proc.StopStirShortB(), 0);
    // A fresh short-reply rig starts with stir and heat off, so each stop only reads the state.
    EXPECT_THAT(rig.Codes(), ElementsAre(MAG_B_READ_STATE, MAG_B_READ_STATE));
}

TEST(MagComposite, ShortReplyStopsSetZeroSpeedAndThirtyTwoDegrees) {
    CMagSimRig rig(2);
    rig.Model().SetState(Running(true, true, false));
    EXPECT_EQ(rig.proc.StopStirShortB(), 0);
    EXPECT_EQ(rig.proc.StopHeatShortB(), 0);
    const auto entries = rig.device.Transcript().Entries();
    // Eight entries: for each stop, a state request and its reply, then the set request and its
    // reply. Entries 2 and 6 are the two set requests.
    ASSERT_EQ(entries.size(), 8u);
    // Each frame is FE, the code, the value high byte first, a zero, and a last byte equal to the
    // sum of the bytes in between. 0x01 0x40 is 320, which is 32 degrees in tenths, and 0xB2 +
    // 0x01 + 0x40 = 0xF3.
    EXPECT_THAT(entries[2].bytes, ElementsAre(0xFE, 0xB1, 0x00, 0x00, 0x00, 0xB1));
    EXPECT_THAT(entries[6].bytes, ElementsAre(0xFE, 0xB2, 0x01, 0x40, 0x00, 0xF3));
    EXPECT_FALSE(rig.Model().State().stirOn);
    EXPECT_FALSE(rig.Model().State().heatOn);
}

// A start on a short-reply instrument that already runs (started on its front panel)
// must still carry the operator's set value.
TEST(MagComposite, ShortReplyStartsSendTheSetValueEvenWhenRunning) {
    CMagSimRig rig(2);
    rig.Model().SetState(Running(true, true, false));
    EXPECT_EQ(rig.proc.StartStirShortB(1200), 0);
    EXPECT_EQ(rig.proc.StartHeatShortB(87.5f), 0);
    // Both switches are already on, yet each start still sends its set value after reading the
    // state.
    EXPECT_THAT(rig.Codes(),
                ElementsAre(MAG_B_READ_STATE, MAG_B_SET_SPEED, MAG_B_READ_STATE, MAG_B_SET_TEMP));
    EXPECT_EQ(rig.Model().State().setSpeed, 1200);
    // 87.5 degrees is held in tenths as 875.
    EXPECT_EQ(rig.Model().State().setTemp, 875);
}

// current is the mode the instrument reports, wanted the target mode, and steps the expected
// number of step commands.
struct CModeCase {
    int current;
    int wanted;
    int steps;
};

// Steps follow whatever mode the instrument reports: 4 counts as 3, a count of steps that
// comes out at 0 or below sends nothing.
TEST(MagComposite, HeatModeIsReachedByStepsThatWrapFromThreeToOne) {
    // From 3, one step wraps to 1, and going from 1 to 3 takes two steps. A reported 4 acts like
    // 3, so 4 to 1 takes one step and 4 to 3 none. From 0, the step count equals the wanted mode.
    // From 5, mode 3 takes one step while 1 and 2 take none, and every report from 6 to 255 sends
    // nothing for mode 3.
    std::vector<CModeCase> cases = {{3, 1, 1}, {2, 1, 2}, {1, 3, 2}, {1, 2, 1}, {2, 2, 0},
                                    {4, 1, 1}, {4, 3, 0}, {0, 1, 1}, {0, 2, 2}, {0, 3, 3},
                                    {5, 1, 0}, {5, 2, 0}, {5, 3, 1}};
    for (int reported = 6; reported <= 255; ++reported)
        cases.push_back({reported, 3, 0});
    CMagSimRig rig(0);
    for (const auto& c : cases) {
        CMagSimState s;
        s.heatMode = c.current;
        rig.Model().SetState(s);
        rig.device.Transcript().Clear();
        EXPECT_EQ(rig.proc.SelectHeatModeB(c.wanted), 0) << c.current << " -> " << c.wanted;
        EXPECT_EQ(rig.device.Transcript().CountRequests(MAG_B_STEP_HEAT_MODE), c.steps)
            << c.current << " -> " << c.wanted;
    }
    rig.device.Transcript().Clear();
    // Modes 0, 4 and -1 are refused with -1 before any write.
    for (const int refused : {0, 4, -1})
        EXPECT_EQ(rig.proc.SelectHeatModeB(refused), -1);
    EXPECT_TRUE(rig.Codes().empty()) << "a refused mode sends nothing";
    rig.Model().SetState(CMagSimState{});
    rig.device.Transcript().Clear();
    rig.device.Faults().Add(MAG_B_STEP_HEAT_MODE, sim::CFault{sim::FaultKind::kNak, 0, 1});
    // A refused step command gives -3.
    EXPECT_EQ(rig.proc.SelectHeatModeB(2), -3);
}

}  // namespace
}  // namespace quorvel
