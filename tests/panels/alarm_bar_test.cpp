#include <gtest/gtest.h>

#include <vector>

#include "engine/workers/worker_messages.h"
#include "panels/alarm_bar.h"
#include "panels/mag_panel_rig.h"

namespace quorvel {
namespace {

using test::CMagPanelRig;

// A worker that loses its instrument and finds it again, as it posts it.
void LoseAndFind(CInstrumentController& controller, CMagPanelRig& r) {
    controller.WorkerInbox().Post(WM_LINK_STATE, WM_SPEED_RUN_END, 30);
    ASSERT_TRUE(r.WaitFor([&] { return !controller.Alarms().empty(); }));
    controller.WorkerInbox().Post(WM_LINK_STATE, WM_SPEED_RUN_END, kLinkBack);
    ASSERT_TRUE(r.WaitFor([&] { return controller.Alarms().front().Cleared(); }));
}

TEST(AlarmBar, AnAlarmStaysLatchedAfterItClearedUntilAcknowledged) {
    CMagPanelRig r(9);
    CAlarmThresholds t;
    t.linkLostSeconds = 0;
    r.controller.SetAlarmThresholds(t);
    r.Open();
    std::vector<bool> waiting;
    r.panel->Alarms().SetWaitingListener([&waiting](bool w) { waiting.push_back(w); });
    EXPECT_FALSE(r.Find(CAlarmBar::kTextId)->isVisible());
    EXPECT_FALSE(r.Find(CAlarmBar::kAcknowledgeId)->isVisible());
    LoseAndFind(r.controller, r);
    EXPECT_TRUE(r.Find(CAlarmBar::kTextId)->isVisible());
    EXPECT_TRUE(r.Label(CAlarmBar::kTextId).contains("Instrument not answering for more than 0 s"));
    EXPECT_TRUE(r.Label(CAlarmBar::kTextId).contains("cleared at")) << "and it stays";
    EXPECT_EQ(r.Find(CAlarmBar::kTextId)->accessibleName(), "Alarm");
    EXPECT_EQ(r.Find(CAlarmBar::kTextId)->accessibleDescription(), r.Label(CAlarmBar::kTextId));
    EXPECT_EQ(r.Find(CAlarmBar::kAcknowledgeId)->accessibleName(), "Acknowledge");

    r.controller.RaiseAlarm(CAlarmKind::kSpeedOff, 200, 400);
    EXPECT_TRUE(r.Label(CAlarmBar::kTextId).endsWith("(+1)")) << "the oldest first";
    r.Click(CAlarmBar::kAcknowledgeId);
    EXPECT_TRUE(
        r.Label(CAlarmBar::kTextId).contains("Speed off its set value: 200 rpm (set 400 rpm)"));
    r.Find(CAlarmBar::kAcknowledgeId)->setFocus();
    QTest::keyClick(r.Find(CAlarmBar::kAcknowledgeId), Qt::Key_Space);
    EXPECT_TRUE(r.controller.Alarms().empty());
    EXPECT_FALSE(r.Find(CAlarmBar::kTextId)->isVisible());
    EXPECT_FALSE(r.Find(CAlarmBar::kAcknowledgeId)->isVisible());
    EXPECT_EQ(waiting, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace quorvel
