/*
 * Drives the alarm bar of the magnetic stirrer panel and the alarm settings page through
 * test::CMagPanelRig. A lost link is raised and cleared by posting WM_LINK_STATE to the
 * controller's worker inbox, as a worker would. The bar must keep a cleared alarm until it is
 * acknowledged, show the oldest alarm first with a count of the rest, and report its waiting state
 * to a listener. The settings test checks that a refused value applies nothing, and that a save
 * reaches both the controller and the settings file.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/control/alarm_settings.h"
#include "engine/workers/worker_messages.h"
#include "panels/alarm_bar.h"
#include "panels/mag_panel_rig.h"
#include "panels/set_dlg.h"

namespace quorvel {
namespace {

using test::CMagPanelRig;

// A worker that loses its instrument and finds it again, as it posts it.
void LoseAndFind(CInstrumentController& controller, CMagPanelRig& r) {
    // Reports the speed run's link lost, then waits for an alarm. It then reports kLinkBack and
    // waits for that alarm to be marked cleared. The waits are needed because the posts are
    // handled later, not inside Post.
    controller.WorkerInbox().Post(WM_LINK_STATE, WM_SPEED_RUN_END, 30);
    ASSERT_TRUE(r.WaitFor([&] { return !controller.Alarms().empty(); }));
    controller.WorkerInbox().Post(WM_LINK_STATE, WM_SPEED_RUN_END, kLinkBack);
    ASSERT_TRUE(r.WaitFor([&] { return controller.Alarms().front().Cleared(); }));
}

TEST(AlarmBar, AnAlarmStaysLatchedAfterItClearedUntilAcknowledged) {
    CMagPanelRig r(9);
    CAlarmThresholds t;
    // With a zero threshold, any lost link alarms at once, which is why the text below reads "more
    // than 0 s".
    t.linkLostSeconds = 0;
    r.controller.SetAlarmThresholds(t);
    r.Open();
    std::vector<bool> waiting;
    // Records each change of the waiting state; the test ends expecting exactly one true, when the
    // first alarm latches, and one false, after the last is acknowledged.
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

    // A second alarm while the first is shown: the bar keeps the oldest and appends (+1) for the
    // one queued behind it.
    r.controller.RaiseAlarm(CAlarmKind::kSpeedOff, 200, 400);
    EXPECT_TRUE(r.Label(CAlarmBar::kTextId).endsWith("(+1)")) << "the oldest first";
    // Acknowledging removes the oldest, so the speed alarm comes forward with its values filled
    // in.
    r.Click(CAlarmBar::kAcknowledgeId);
    EXPECT_TRUE(
        r.Label(CAlarmBar::kTextId).contains("Speed off its set value: 200 rpm (set 400 rpm)"));
    // The second acknowledge uses Space on the focused button, which must act like a click.
    r.Find(CAlarmBar::kAcknowledgeId)->setFocus();
    QTest::keyClick(r.Find(CAlarmBar::kAcknowledgeId), Qt::Key_Space);
    EXPECT_TRUE(r.controller.Alarms().empty());
    EXPECT_FALSE(r.Find(CAlarmBar::kTextId)->isVisible());
    EXPECT_FALSE(r.Find(CAlarmBar::kAcknowledgeId)->isVisible());
    EXPECT_EQ(waiting, (std::vector<bool>{true, false}));
}

TEST(AlarmSettings, TheSettingsPageChecksAppliesAndStoresAnInstrumentsThresholds) {
    CMagPanelRig r(9);
    const std::string path = r.dir.File("SoftParameter.ini");
    CSetDlg page(*CLanguageInfo::GetInstance(), {});
    // The page gets the controller, the settings file, the section name "Alarms 2" and text id
    // 627.
    page.AddAlarmSettings(r.controller, path, "Alarms 2", 627);
    page.resize(1920, 958);
    page.InitDialog();
    page.show();
    CAlarmSettingsBox& box = page.AlarmSettings(0);
    EXPECT_TRUE(box.Switch(0).Checked()) << "the defaults";
    EXPECT_EQ(box.Field(4).FieldText(), "3.0");
    EXPECT_EQ(box.Field(0).accessibleName(), "Speed off its set value · Tolerance / limit (%)");
    // Tab goes along a row, then to the next row's switch.
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    box.Switch(0).setFocus(Qt::TabFocusReason);
    for (QWidget* next : std::initializer_list<QWidget*>{
             &box.Field(0), &box.Field(1), &box.Field(2), &box.Field(3), &box.Switch(1)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }

    // Field 8 is the temperature limit, in degrees on the page and tenths in the file.
    for (const char* bad : {"hot", "600.0", ""}) {
        box.Field(8).SetText(bad);
        QTest::mouseClick(&box.SaveButton(), Qt::LeftButton);
        EXPECT_EQ(r.LastBox(),
                  "Temperature limit · Tolerance / limit (°C) takes a number from -50.0 to 500.0.")
            << bad;
    }
    EXPECT_FALSE(r.controller.AlarmThresholds().limitOn) << "nothing applied";
    // 85.5 degrees on the page becomes 855 tenths, both in the applied thresholds and in the file.
    box.Field(8).SetText("85.5");
    QTest::mouseClick(&box.Switch(3), Qt::LeftButton);  // the limit on
    QTest::mouseClick(&box.Switch(0), Qt::LeftButton);  // the speed off
    QTest::mouseClick(&box.SaveButton(), Qt::LeftButton);
    EXPECT_EQ(r.LastBox(), "The alarm settings are saved.");
    const CAlarmThresholds applied = r.controller.AlarmThresholds();
    EXPECT_TRUE(applied.limitOn);
    EXPECT_EQ(applied.limit, 855);
    EXPECT_FALSE(applied.speedOn);
    const CAlarmThresholds stored = ReadAlarmThresholds(path, "Alarms 2");
    EXPECT_TRUE(stored.limitOn);
    EXPECT_EQ(stored.limit, 855);
    EXPECT_FALSE(stored.speedOn);
    // A threshold not touched on the page reads back from the file as 1800.
    EXPECT_EQ(stored.notReachedSettleSeconds, 1800);
}

}  // namespace
}  // namespace quorvel
