/*
 * Checks the run supervisor's alarm conditions and the alarm list. Each table case feeds one
 * observation a second to CheckSpeed or CheckTemp, and the raised and cleared conditions, written
 * by Word, are compared with the expected strings. Condition kinds show as numbers: 0 is speed off
 * its set value, 1 temperature not reached, 2 too high, 3 at the limit and 4 link lost. The alarm
 * list test shows raised alarms staying latched until they are acknowledged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/alarm_list.h"
#include "engine/control/run_supervisor.h"

namespace quorvel {
namespace {

using ::testing::ElementsAreArray;

// Short times, so a case fits on a line: settle 2 s, hold 3 s (too high 3 s), temperature
// settles in 10 s.
CAlarmThresholds Short() {
    CAlarmThresholds t;
    t.speedSettleSeconds = 2;
    t.speedHoldSeconds = 3;
    t.notReachedSettleSeconds = 10;
    t.tooHighHoldSeconds = 3;
    return t;
}

// A change as "kind+time" (raised) or "kind-time" (cleared).
std::string Word(const CConditionChange& c) {
    return std::to_string(static_cast<int>(c.kind)) + (c.holds ? "+" : "-") +
           std::to_string(c.time);
}

// One motor observation a second from 0: set speed, actual speed; set 0 means motor off.
struct CSpeedCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> seconds;
    std::vector<std::string> changes;
    bool speedOn = true;
};

// Trace of the first case: set speed 400 appears at time 0, settling ends at 2, and three seconds
// off later the alarm rises at 5. The tolerance is the larger of 10% and 30 rpm: 40 rpm at 400, so
// 370 and 430 pass, and 30 rpm at 100, so 65 fails. A new set speed at 4 restarts both times,
// giving 4 + 2 + 3 = 9.
const CSpeedCase kSpeedCases[] = {
    {"half speed counts after settling and holding",
     {{400, 0}, {400, 200}, {400, 200}, {400, 200}, {400, 200}, {400, 200}, {400, 200}},
     {"0+5"}},
    {"within the larger of 10% and 30 rpm",
     {{400, 370}, {400, 370}, {400, 430}, {400, 370}, {400, 370}, {400, 370}, {400, 430}},
     {}},
    {"30 rpm is the tolerance at low speed",
     {{100, 65}, {100, 65}, {100, 65}, {100, 65}, {100, 65}, {100, 65}},
     {"0+5"}},
    {"a recovery inside the hold time raises nothing",
     {{400, 200}, {400, 200}, {400, 200}, {400, 200}, {400, 400}, {400, 200}, {400, 200}},
     {}},
    {"a recovery after the alarm clears it",
     {{400, 200}, {400, 200}, {400, 200}, {400, 200}, {400, 200}, {400, 200}, {400, 400}},
     {"0+5", "0-6"}},
    {"a new set speed settles again",
     {{400, 200},
      {400, 200},
      {400, 200},
      {400, 200},
      {600, 200},
      {600, 200},
      {600, 200},
      {600, 200},
      {600, 200},
      {600, 200}},
     {"0+9"}},
    {"a motor switched off clears",
     {{400, 0}, {400, 0}, {400, 0}, {400, 0}, {400, 0}, {400, 0}, {0, 0}},
     {"0+5", "0-6"}},
    {"switched off", {{400, 0}, {400, 0}, {400, 0}, {400, 0}, {400, 0}, {400, 0}}, {}, false},
};

TEST(RunSupervisor, SpeedOffItsSetValue) {
    for (const CSpeedCase& c : kSpeedCases) {
        CAlarmThresholds t = Short();
        t.speedOn = c.speedOn;
        CRunSupervisor supervisor(t);
        std::vector<std::string> changes;
        int64_t time = 0;
        for (const auto& [set, actual] : c.seconds) {
            for (const CConditionChange& change :
                 supervisor.CheckSpeed({time++, set != 0, set, actual}))
                changes.push_back(Word(change));
        }
        EXPECT_THAT(changes, ElementsAreArray(c.changes)) << c.name;
    }
}

// One plate observation a second from 0: set and actual in tenths; set 0 means heating off.
struct CTempCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> seconds;
    std::vector<std::string> changes;
    int32_t limit = -1;  // -1: none
};

std::vector<std::pair<int32_t, int32_t>> Repeat(std::pair<int32_t, int32_t> v, int n) {
    return std::vector<std::pair<int32_t, int32_t>>(static_cast<size_t>(n), v);
}

std::vector<std::pair<int32_t, int32_t>> Then(std::vector<std::pair<int32_t, int32_t>> a,
                                              const std::vector<std::pair<int32_t, int32_t>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Values are tenths, so within 3 degrees means within 30, and 775 against 800 counts as reached.
// Too high needs 3 s, so a rise at 2 raises at 5, and a rise at 4 after cooling raises at 7. A
// plate that starts hot, or is still cooling toward a lowered set value, raises nothing. The 900
// limit counts at the first reading above it, even with heating off.
const CTempCase kTempCases[] = {
    {"not reached after the settling time", Repeat({800, 500}, 12), {"1+10"}},
    {"reached within 3 degrees", Repeat({800, 775}, 12), {}},
    {"reached late clears", Then(Repeat({800, 500}, 11), {{800, 790}}), {"1+10", "1-11"}},
    {"too high for the hold time", Then(Repeat({500, 500}, 2), Repeat({500, 620}, 5)), {"2+5"}},
    {"a plate that starts hot cools without an alarm", Repeat({500, 700}, 8), {}},
    {"a lowered set value is cooled toward, then watched again",
     Then(Then(Repeat({800, 800}, 2), Repeat({500, 790}, 4)), Repeat({500, 700}, 2)),
     {}},
    {"after cooling down a rise counts",
     Then(Then(Repeat({800, 800}, 2), Repeat({500, 550}, 2)), Repeat({500, 700}, 4)),
     {"2+7"}},
    {"the limit counts at once, heating or not",
     Then(Repeat({0, 850}, 2), Repeat({0, 950}, 2)),
     {"3+2"},
     900},
    {"the limit clears below it", {{500, 950}, {500, 850}}, {"3+0", "3-1"}, 900},
};

TEST(RunSupervisor, TemperatureNotReachedTooHighAndAtTheLimit) {
    for (const CTempCase& c : kTempCases) {
        CAlarmThresholds t = Short();
        // A negative limit in a case means no limit check.
        t.limitOn = c.limit >= 0;
        t.limit = c.limit;
        CRunSupervisor supervisor(t);
        std::vector<std::string> changes;
        int64_t time = 0;
        for (const auto& [set, actual] : c.seconds) {
            for (const CConditionChange& change :
                 supervisor.CheckTemp({time++, set != 0, set, actual}))
                changes.push_back(Word(change));
        }
        EXPECT_THAT(changes, ElementsAreArray(c.changes)) << c.name;
    }
}

TEST(RunSupervisor, ALostInstrumentCountsAfterItsTimeAndClearsWhenBack) {
    CAlarmThresholds t;
    t.linkLostSeconds = 5;
    CRunSupervisor supervisor(t);
    std::vector<std::string> changes;
    // Lost since 10 with 5 s allowed, the alarm is raised at 15 and cleared at the first reading
    // with the link back.
    for (const auto& [time, lost] : std::vector<std::pair<int64_t, bool>>{
             {10, true}, {12, true}, {14, true}, {15, true}, {16, true}, {17, false}}) {
        for (const CConditionChange& change : supervisor.CheckLink(time, lost))
            changes.push_back(Word(change));
    }
    EXPECT_THAT(changes, ElementsAreArray({"4+15", "4-17"}));
}

TEST(RunSupervisor, ConditionsSwitchedOffMidwayClearAtTheNextObservation) {
    CRunSupervisor supervisor(Short());
    // Twelve seconds below the set value raise "not reached" at 10.
    for (int64_t time = 0; time < 12; ++time)
        supervisor.CheckTemp({time, true, 800, 500});
    CAlarmThresholds off = Short();
    off.notReachedOn = false;
    supervisor.SetThresholds(off);
    // The clear of the switched-off condition is reported by this next observation.
    const auto changes = supervisor.CheckTemp({12, true, 800, 500});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(Word(changes[0]), "1-12");
    // Nothing raised remains, so stopping heating reports no change.
    EXPECT_TRUE(supervisor.HeatingStopped(13).empty()) << "nothing left to clear";
}

TEST(AlarmList, AlarmsStayLatchedUntilAcknowledgedAndClearOnlyTheNewestOfTheirKind) {
    CAlarmList list;
    CAlarm speed;
    speed.kind = CAlarmKind::kSpeedOff;
    const int first = list.Raise(speed).id;
    // Clear returns the newest uncleared alarm of the kind, or nullptr when there is none.
    ASSERT_NE(list.Clear(CAlarmKind::kSpeedOff, 100), nullptr);
    EXPECT_EQ(list.Clear(CAlarmKind::kSpeedOff, 101), nullptr) << "already cleared";
    // Each Raise gets a new id.
    const int second = list.Raise(speed).id;
    EXPECT_NE(first, second);
    ASSERT_EQ(list.Current().size(), 2u) << "a cleared alarm stays until acknowledged";
    EXPECT_EQ(list.Current()[0].clearedTime, 100);
    EXPECT_FALSE(list.Current()[1].Cleared());
    CAlarm was;
    // Acknowledge copies the alarm out and removes it from Current; a second call on the same id
    // gives -1.
    EXPECT_EQ(list.Acknowledge(first, &was), 0);
    EXPECT_TRUE(was.acknowledged);
    EXPECT_EQ(list.Acknowledge(first, &was), -1);
    ASSERT_EQ(list.Current().size(), 1u);
    EXPECT_EQ(list.Current()[0].id, second);
}

}  // namespace
}  // namespace quorvel
