/*
 * Checks the text conversions that show and read program steps: times as hours:minutes:seconds,
 * speeds, cycles, temperatures, whole seconds, and parsing an hours:minutes:seconds field back to
 * seconds. Each test is a table of inputs with the exact text expected. Each row runs through a
 * new step record, so no field carries over between cases, and SCOPED_TRACE names the failing
 * input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/program/step_texts.h"

namespace quorvel {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

TEST(StepTexts, TimesAsHoursMinutesSeconds) {
    // The fraction of a second is dropped, so 3725.9 is 3600 + 120 + 5. The result is clamped to
    // the range 0 through the int32 maximum. 1e30 and infinity both give 2147483647 s, which is
    // 596523 h (2147482800 s) plus 847 s, shown as 14:07. Negatives, minus infinity and NaN show
    // zero.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {3725.9f, "01:02:05"},
        {-1.0f, "00:00:00"},
        {-0.5f, "00:00:00"},
        {0.0f, "00:00:00"},
        {59.999f, "00:00:59"},
        {360000.0f, "100:00:00"},
        {2147483520.0f, "596523:12:00"},  // the largest float below 2^31
        {1e30f, "596523:14:07"},
        {kInf, "596523:14:07"},
        {-kInf, "00:00:00"},
        {kNaN, "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        MagStepPrm step;
        step.RunTime = c.seconds;
        step.RestTime = c.seconds;
        EXPECT_EQ(RunTimeText(step), c.text);
        EXPECT_EQ(RestTimeText(step), c.text);
    }
}

TEST(StepTexts, SpeedAndCycles) {
    // Speed leaves a value of zero or less blank, while cycles print any int32, including its
    // minimum.
    const struct {
        int32_t value;
        const char* speed;
        const char* cycles;
    } cases[] = {
        {-1, "", "-1"},
        {0, "", "0"},
        {1, "1", "1"},
        {1500, "1500", "1500"},
        {kMinInt, "", "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        MagStepPrm mag;
        mag.SetSpeed = c.value;
        mag.Cycles = c.value;
        OhSStepPrm ohs;
        ohs.SetSpeed = c.value;
        EXPECT_EQ(SpeedText(mag), c.speed);
        EXPECT_EQ(SpeedText(ohs), c.speed);
        EXPECT_EQ(CyclesText(mag), c.cycles);
    }
}

TEST(StepTexts, TemperatureWithOneDecimal) {
    // Temperatures of zero or less, and NaN, stay blank. Anything above zero prints with one
    // decimal, so 0.04 shows 0.0, and infinity and 1e30 print as the formatter spells them.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {-1.0f, ""},    {0.0f, ""},
        {kNaN, ""},     {37.6f, "37.6"},
        {0.04f, "0.0"}, {100.0f, "100.0"},
        {kInf, "inf"},  {1e30f, "1000000015047466219876688855040.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        MagStepPrm step;
        step.SetTem = c.value;
        EXPECT_EQ(TemText(step), c.text);
    }
}

TEST(StepTexts, OverheadRunTimeInWholeSeconds) {
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Unlike the temperature,
    // negatives and NaN are printed rather than left blank.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {10.4f, "10"}, {2.5f, "2"},   {3.5f, "4"},
        {-1.0f, "-1"}, {kNaN, "nan"}, {1e30f, "1000000015047466219876688855040"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        OhSStepPrm step;
        step.RunTime = c.value;
        EXPECT_EQ(RunSecText(step), c.text);
    }
}

TEST(StepTexts, ParseHms) {
    // The field must be at least eight characters, counted as characters rather than bytes, and
    // any text after them is ignored. Each two-character part reads its leading digits after an
    // optional space or sign, and gives 0 when it has none. So 1a:2b:3c is 3600 + 120 + 3 = 3723,
    // while a shorter text returns -1.
    const struct {
        const char* text;
        int32_t seconds;
    } cases[] = {
        {"01:02:05", 3725},
        {"99:59:59", 359999},
        {"00:00:00", 0},
        {"1:2:5", -1},
        {"", -1},
        {"01:02:0", -1},
        {"01:02:05 and more", 3725},
        {"ab:cd:ef", 0},
        {"1a:2b:3c", 3723},
        {" 1: 2: 5", 3725},
        {"+1:00:00", 3600},
        {"-1:00:00", -3600},
        {"时间:02:05", 125},      // eight characters in twelve bytes
        {"é:02:05", -1},          // seven characters in eight bytes
        {"０１:02:05", 125},      // full-width digits are no digits
        {"\xff\xfe:02:05", 125},  // stray bytes count as characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseHms(c.text), c.seconds);
    }
}

}  // namespace
}  // namespace quorvel
