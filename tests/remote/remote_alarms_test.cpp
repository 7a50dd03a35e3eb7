/*
 * Checks the remote view of run alarms over a controller for a simulated magnetic stirrer. Alarms
 * raised on the controller are listed with ids counting from 1, and acknowledging an id through
 * the remote view removes the alarm from the controller as well. Threshold changes are checked as
 * a whole: a single bad entry refuses the whole call. Accepted changes apply to the controller at
 * once and are written to a chosen section of a settings file.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/control/alarm_settings.h"
#include "engine/control/task_queue.h"
#include "remote/feature_ids.h"
#include "remote/remote_alarms.h"
#include "support/exp_rig.h"
#include "support/temp_dir.h"

namespace quorvel::remote {
namespace {

using CKind = CRemoteError::CKind;

// A controller of a simulated magnetic stirrer with its alarms served; the test plays the
// owner thread.
struct CAlarmRig {
    // Members are built in declaration order, so the controller exists before the alarms take a
    // reference to it. The observer is added once both exist and removed before either is
    // destroyed.
    CAlarmRig() { controller.AddObserver(&alarms); }
    ~CAlarmRig() { controller.RemoveObserver(&alarms); }

    test::CMagExpRig rig{9};
    CTaskQueue queue;
    CInstrumentController controller{std::make_unique<CMagFamily>(rig.exp), queue};
    CRemoteAlarms alarms{controller};
};

// An absent name gives -99999, so a missing threshold shows up as a mismatch in the checks.
int64_t ValueOf(const std::vector<CRemoteThreshold>& list, const std::string& name) {
    for (const CRemoteThreshold& t : list) {
        if (t.name == name) return t.value;
    }
    return -99999;
}

TEST(RemoteAlarms, AlarmsAreWatchedUntilAcknowledgedByTheirId) {
    CAlarmRig r;
    // Ids follow the order of raising: this alarm gets 1 and the next gets 2.
    r.controller.RaiseAlarm(CAlarmKind::kRunFailed, 1, 0);
    r.controller.RaiseAlarm(CAlarmKind::kJournalFailed, 0, 0, "disk full");
    std::vector<CRemoteAlarm> now = r.alarms.Now().alarms;
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].id, 1);
    EXPECT_EQ(now[0].kind, "RunFailed");
    EXPECT_EQ(now[0].value, 1);
    EXPECT_EQ(now[0].action, "None");
    EXPECT_GT(now[0].time, 0);
    EXPECT_EQ(now[0].clearedTime, 0);
    EXPECT_FALSE(now[0].acknowledged);
    EXPECT_EQ(now[1].kind, "JournalFailed");
    EXPECT_EQ(now[1].detail, "disk full");

    // Zero, an id past the last, a negative value and a huge value are all unknown, and each error
    // quotes the id it was given.
    for (const int64_t unknown : {int64_t{0}, int64_t{3}, int64_t{-1}, int64_t{1} << 40}) {
        const CRemoteError error = r.alarms.Acknowledge(unknown);
        EXPECT_EQ(error.kind, CKind::kDefined) << unknown;
        EXPECT_EQ(error.identifier, ErrorId(kRunAlarmsFeature, "UnknownAlarm"));
        EXPECT_NE(error.message.find(std::to_string(unknown)), std::string::npos) << error.message;
    }
    EXPECT_FALSE(r.alarms.Acknowledge(1).Failed());
    now = r.alarms.Now().alarms;
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].id, 2);
    EXPECT_EQ(r.controller.Alarms().size(), 1u) << "acknowledged on the controller itself";
    // Once acknowledged, the id is gone, so a second acknowledgement is an unknown alarm.
    EXPECT_EQ(r.alarms.Acknowledge(1).kind, CKind::kDefined) << "acknowledged already";
}

// A refused change names the threshold and its range, and changes nothing at all, also
// when other thresholds of the same call were fine.
TEST(RemoteAlarms, ThresholdsOutOfTheSettingsPageRangesAreRefusedWhole) {
    // Each case pairs the changes of one call with text that the refusal message must contain.
    struct CCase {
        std::vector<CRemoteThreshold> changes;
        std::string named;
    };
    // The cases are: a valid LimitOn next to an out-of-range LimitTenths; -501, one below the -500
    // bound, which the message names; a percentage over 100; a negative hold time; an on flag of
    // 2; a name that is no threshold; and the same threshold given twice.
    const std::vector<CCase> cases = {
        {{{"LimitOn", 1}, {"LimitTenths", 5001}}, "LimitTenths"},
        {{{"LimitTenths", -501}}, "-500"},
        {{{"SpeedTolerancePercent", 101}}, "SpeedTolerancePercent"},
        {{{"SpeedHoldSeconds", -1}}, "SpeedHoldSeconds"},
        {{{"LimitOn", 2}}, "LimitOn"},
        {{{"Limit", 300}}, "Limit"},
        {{{"LimitTenths", 300}, {"LimitTenths", 400}}, "LimitTenths"},
    };
    test::CTempDir dir;
    const std::string path = dir.File("settings.ini");
    CAlarmRig r;
    r.alarms.KeepThresholdsIn(path, "Alarms 2");
    const std::vector<CRemoteThreshold> before = r.alarms.Thresholds();
    for (const CCase& c : cases) {
        const CRemoteError error = r.alarms.SetThresholds(c.changes);
        EXPECT_EQ(error.kind, CKind::kValidation) << c.named;
        EXPECT_EQ(error.identifier,
                  ParameterId(kRunAlarmsFeature, "SetAlarmThresholds", "Thresholds"));
        EXPECT_NE(error.message.find(c.named), std::string::npos) << error.message;
        // After every refusal the starting values hold: LimitOn 0 and LimitTenths 1000.
        EXPECT_EQ(ValueOf(r.alarms.Thresholds(), "LimitOn"), 0) << c.named;
        EXPECT_EQ(ValueOf(r.alarms.Thresholds(), "LimitTenths"), 1000) << c.named;
    }
    // A refusal also neither adds nor removes thresholds.
    EXPECT_EQ(r.alarms.Thresholds().size(), before.size());
    EXPECT_TRUE(dir.Read("settings.ini").empty()) << "nothing written for a refusal";
}

// Set thresholds apply to the controller at once and are kept in the instrument's own
// section, where the settings page and the next start read them.
TEST(RemoteAlarms, SetThresholdsApplyAndAreKeptInTheInstrumentsSection) {
    test::CTempDir dir;
    const std::string path = dir.File("settings.ini");
    CAlarmRig r;
    r.alarms.KeepThresholdsIn(path, AlarmSectionOf(true, 1));
    // -500 is accepted, so the lower bound is inclusive; the controller's limit holds the same
    // tenths value.
    ASSERT_FALSE(
        r.alarms.SetThresholds({{"LimitOn", 1}, {"LimitTenths", -500}, {"SpeedOn", 0}}).Failed());
    EXPECT_TRUE(r.controller.AlarmThresholds().limitOn);
    EXPECT_EQ(r.controller.AlarmThresholds().limit, -500);
    EXPECT_FALSE(r.controller.AlarmThresholds().speedOn);
    EXPECT_EQ(ValueOf(r.alarms.Thresholds(), "LimitTenths"), -500);
    EXPECT_EQ(ValueOf(r.alarms.Thresholds(), "SpeedOn"), 0);

    // Reading the file back shows only the named thresholds changed in that section.
    const CAlarmThresholds kept = ReadAlarmThresholds(path, AlarmSectionOf(true, 1));
    EXPECT_TRUE(kept.limitOn);
    EXPECT_EQ(kept.limit, -500);
    EXPECT_FALSE(kept.speedOn);
    EXPECT_EQ(kept.speedTolerancePercent, 10) << "what was not named stays";
    EXPECT_FALSE(ReadAlarmThresholds(path, AlarmSectionOf(true, 0)).limitOn)
        << "another instrument's";

    // A settings file that cannot be written: they still apply, and the client is told.
    r.alarms.KeepThresholdsIn(dir.File("missing/settings.ini"), AlarmSectionOf(true, 0));
    // The new limit still reaches the controller, but the call reports NotStored.
    const CRemoteError error = r.alarms.SetThresholds({{"LimitTenths", 800}});
    EXPECT_EQ(error.identifier, ErrorId(kRunAlarmsFeature, "NotStored"));
    EXPECT_EQ(r.controller.AlarmThresholds().limit, 800);
}

}  // namespace
}  // namespace quorvel::remote
