/*
 * Checks the validation of operator-entered set values in both interface languages. A value within
 * its bounds returns 0 and leaves an empty message, even when the message held text before. A
 * failing value returns -1 with a message built from language text entries: entry 59 always closes
 * it and entry 58 joins two complaints.
 */
#include "device/set_value_checks.h"

#include <gtest/gtest.h>

#include "language/language_info.h"

namespace quorvel {
namespace {

// T fetches the text with this id in the current language; F also fills that text's placeholders
// with args.
std::string T(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}
std::string F(int id, std::vector<CTextArg> args) {
    return FormatText(T(id), args);
}

class SetValueChecks : public ::testing::TestWithParam<int> {
protected:
    // The language comes from the test parameter, and TearDown puts back 0 so later tests see the
    // first language.
    void SetUp() override { CLanguageInfo::GetInstance()->language = GetParam(); }
    void TearDown() override { CLanguageInfo::GetInstance()->language = 0; }
};

TEST_P(SetValueChecks, Speed) {
    std::string message = "stale";
    EXPECT_EQ(CheckSpeedValue("500", 500, 50, 1500, &message), 0);
    EXPECT_EQ(message, "");
    EXPECT_EQ(CheckSpeedValue("1500", 1500, 50, 1500, &message), 0) << "bounds are allowed";
    // An empty entry, passed as -1, gets text 64. An out-of-range 2000 gets text 65 filled with
    // the bounds 50 and 1500.
    EXPECT_EQ(CheckSpeedValue("", -1, 50, 1500, &message), -1);
    EXPECT_EQ(message, T(64) + T(59));
    EXPECT_EQ(CheckSpeedValue("2000", 2000, 50, 1500, &message), -1);
    EXPECT_EQ(message, F(65, {50, 1500}) + T(59));
    // A range of -1 to -1 leaves no speed acceptable.
    EXPECT_EQ(CheckSpeedValue("100", 100, -1, -1, &message), -1) << "a model without a motor";
}

TEST_P(SetValueChecks, TemperatureAsksForAHeatingModeFirst) {
    std::string message;
    EXPECT_EQ(CheckTempValue(true, 2, "60", 60.0f, 25.0f, 340.0f, &message), 0);
    EXPECT_EQ(CheckTempValue(true, 0, "", -1.0f, 25.0f, 340.0f, &message), -1);
    // With the heat-mode flag on and mode 0, text 135 asks for a mode and is joined by 58 to the
    // empty-temperature text 99.
    EXPECT_EQ(message, T(135) + T(58) + T(99) + T(59));
    EXPECT_EQ(CheckTempValue(false, 0, "600", 600.0f, 25.0f, 550.0f, &message), -1);
    EXPECT_EQ(message, F(100, {25.0, 550.0}) + T(59));
}

TEST_P(SetValueChecks, TimeReportsHoursAndMinutesTogether) {
    std::string message;
    EXPECT_EQ(CheckTimeValues("1", "30", 1.0f, 30.0f, 0, 99, 0, 59, &message), 0);
    EXPECT_EQ(CheckTimeValues("", "", 0, 0, 0, 99, 0, 59, &message), -1);
    EXPECT_EQ(message, T(101) + T(59));
    EXPECT_EQ(CheckTimeValues("100", "60", 100, 60, 0, 99, 0, 59, &message), -1);
    // Both fields out of range give one message that states the hour bounds, then the minute
    // bounds.
    EXPECT_EQ(message, F(102, {0.0, 99.0}) + T(58) + F(103, {0.0, 59.0}) + T(59));
    // A NaN hour fails the check as well.
    EXPECT_EQ(CheckTimeValues("nan", "", std::numeric_limits<float>::quiet_NaN(), 0, 0, 99, 0, 59,
                              &message),
              -1);
}

TEST_P(SetValueChecks, LevelComesBeforeSpeed) {
    std::string message;
    EXPECT_EQ(CheckLevelAndSpeedValues(true, false, 3, "500", 500, 50, 2200, &message), 0);
    // Level 0 is reported on its own with text 191. When the speed is also empty, text 64 follows
    // it after the joiner.
    EXPECT_EQ(CheckLevelAndSpeedValues(true, false, 0, "500", 500, 50, 2200, &message), -1);
    EXPECT_EQ(message, T(191) + T(59));
    EXPECT_EQ(CheckLevelAndSpeedValues(false, true, 3, "", -1, 10, 2000, &message), -1);
    EXPECT_EQ(message, T(191) + T(58) + T(64) + T(59));
    // With neither level flag set, the level -1 is not checked.
    EXPECT_EQ(CheckLevelAndSpeedValues(false, false, -1, "500", 500, 50, 2200, &message), 0)
        << "no levels, no level check";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SetValueChecks, ::testing::Values(0, 1));

}  // namespace
}  // namespace quorvel
