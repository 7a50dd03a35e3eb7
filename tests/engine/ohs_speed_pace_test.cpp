#include <gtest/gtest.h>

#include "engine/control/run_control.h"
#include "engine/workers/worker_messages.h"
#include "support/exp_rig.h"

namespace quorvel {
namespace {

// The overhead speed run polls every second while the motor settles, then every 2.6 s.
TEST(OhsSpeedPace, TwelveFastTicksThenSlowOnes) {
    test::COhsExpRig rig(1);
    rig.exp.SetSpeed = 300;
    ASSERT_EQ(StartRun(rig.family, CRunKind::kSpeed, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_SPEED_DATA, 13, 20000));
    ASSERT_EQ(StopRun(rig.family, CRunKind::kSpeed), 0);
    const auto m = rig.panel.Messages();
    EXPECT_NEAR(m[11].atMs - m[0].atMs, 11000, 300);
    EXPECT_NEAR(m[12].atMs - m[11].atMs, 2600, 300);
}

}  // namespace
}  // namespace quorvel
