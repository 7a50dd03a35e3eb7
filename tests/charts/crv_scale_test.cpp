/*
 * Tests CCrvScale, which holds the axis limits, division steps and label decimals, together with
 * the plot mapping and the label and grid functions that read it. A parameter table builds each
 * scale through a factory and checks limits, steps and optionally label texts. A scale can come
 * from the panel's speed view, from a drag zoom mapped through CPlotMap on a fixed plot box, or
 * from wheel notches. Separate tests cover grid lines, conversion between pixels and values,
 * decimals and rounded growth.
 */
#include "charts/crv_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "charts/crv_geometry.h"
#include "charts/scale_mng.h"

namespace quorvel {
namespace {

// The plot of a 1000 x 360 view with the panels' margins.
constexpr CPlotBox kBox{88, 16, 958, 328};

// The panels' speed view before any sample.
CCrvScale SpeedView() {
    // Y runs 0 to 1500 in five divisions, a step of 300. X runs 0 to 300 in five divisions, a step
    // of 60. Label mode 2 prints x values as hh:mm:ss.
    CCrvScale s;
    s.YRoundStep = 100;
    s.YMaxFloor = 1.0;
    s.UseYMaxFloor = true;
    s.UseWheelFloor = true;
    s.SetYMax(1500);
    s.SetYDivisions(5);
    s.SetXMin(0);
    s.SetXMax(300);
    s.SetXDivisions(5);
    s.XLabelEvery = 1;
    s.XLabelMode = 2;
    return s;
}

std::vector<std::string> Texts(const std::vector<CAxisLabel>& labels) {
    std::vector<std::string> texts;
    for (const CAxisLabel& l : labels)
        texts.push_back(l.text);
    return texts;
}

// Expected limits and steps for one case, compared within 1e-9. Leave a label vector empty to skip
// that check.
struct ScaleCase {
    const char* name;
    std::function<CCrvScale()> make;
    double xMin, xMax, yMin, yMax;
    double xStep, yStep;
    std::vector<std::string> xLabels;  // empty: not checked
    std::vector<std::string> yLabels;
};

// gtest finds this overload through argument-dependent lookup and prints only the case name when a
// parameter has to be shown.
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class ScaleTable : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTable, LimitsStepsAndLabels) {
    const ScaleCase& c = GetParam();
    const CCrvScale s = c.make();
    EXPECT_NEAR(s.XMin, c.xMin, 1e-9);
    EXPECT_NEAR(s.XMax, c.xMax, 1e-9);
    EXPECT_NEAR(s.YMin, c.yMin, 1e-9);
    EXPECT_NEAR(s.YMax, c.yMax, 1e-9);
    EXPECT_NEAR(s.XStep, c.xStep, 1e-9);
    EXPECT_NEAR(s.YStep, c.yStep, 1e-9);
    // Labels need a mapping onto the 870 x 312 pixel box as well as the scale.
    const CPlotMap map(s, kBox);
    if (!c.xLabels.empty()) {
        EXPECT_EQ(Texts(XLabels(s, map)), c.xLabels);
    }
    if (!c.yLabels.empty()) {
        EXPECT_EQ(Texts(YLabels(s, map)), c.yLabels);
    }
}

// The box maps pixel x 88..958 onto the x range and pixel y 328..16 onto the y range, so the
// drag's pixels turn into values through the scale as it is before the zoom.
CCrvScale Zoomed(CCrvScale s, CPixel from, CPixel to) {
    const CPlotMap map(s, kBox);
    ZoomToDrag(s, map, from, to);
    return s;
}

// Wheel steps apply through SetYMax, so the scale recomputes its step as it would for any new
// maximum.
CCrvScale Wheeled(CCrvScale s, int notches) {
    s.SetYMax(s.WheelYMax(notches));
    return s;
}

// In the speed view cases the step is the span over five divisions, for example 105 / 5 = 21. The
// plain scale uses ten, for example 44 / 10 = 4.4 for -100..-56.
const ScaleCase kCases[] = {
    {"FreshView",
     [] { return CCrvScale(); },
     0,
     10,
     0,
     10,
     1,
     1,
     {"0", "2", "4", "6", "8", "10"},
     {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    {"TimeSpan101BecomesAMultipleOfFive",
     [] {
         CCrvScale s = SpeedView();
         s.SetXMax(101);
         return s;
     },
     0,
     105,
     0,
     1500,
     21,
     300,
     {"00:00:00", "00:00:21", "00:00:42", "00:01:03", "00:01:24", "00:01:45"},
     {"0", "300", "600", "900", "1200", "1500"}},
    {"Sample1600LiftsTheSpeedViewTo2080",
     [] {
         CCrvScale s = SpeedView();
         s.GrowYForSample(1600);
         return s;
     },
     0,
     300,
     0,
     2080,
     60,
     416,
     {},
     {"0", "416", "832", "1248", "1664", "2080"}},
    {"SampleBelowLowersYMinExactly",
     [] {
         CCrvScale s = SpeedView();
         s.GrowYForSample(-12.5);
         return s;
     },
     0,
     300,
     -12.5,
     1500,
     60,
     302.5,
     {},
     {}},
    {"NegativeSampleAboveTheRangeStillLiesInsideIt",
     [] {
         CCrvScale s;
         s.SetYRange(-100, -90);
         s.GrowYForSample(-80);
         return s;
     },
     0,
     10,
     -100,
     -56,
     1,
     4.4,
     {},
     {}},
    {"DragOf60PixelsDoesNotZoom",
     [] {
         // A 60-pixel drag is too narrow, so the scale keeps all four limits.
         return Zoomed(SpeedView(), {100, 20}, {160, 300});
     },
     0,
     300,
     0,
     1500,
     60,
     300,
     {},
     {}},
    {"DragOf61PixelsZooms",
     [] {
         // Pixel x 100 is 12 pixels into the 870-pixel-wide plot and x 161 is 73 pixels in. Pixel
         // y 300 lies 28 rows above the bottom at 328 and y 20 lies 308 rows above it. Each offset
         // scales the full range, for example 300 * 12 / 870.
         return Zoomed(SpeedView(), {100, 20}, {161, 300});
     },
     300.0 * 12 / 870,
     300.0 * 73 / 870,
     1500.0 * 28 / 312,
     1500.0 * 308 / 312,
     300.0 * 61 / 870 / 5,
     1500.0 * 280 / 312 / 5,
     {},
     {}},
    // A drag along x only names no y range: y stays as it was.
    {"FlatDragZoomsOnlyAlongX",
     [] {
         // Pixels 88 to 378 cover 290 of the 870 columns, so the zoom keeps x 0 to 100 with a step
         // of 20.
         return Zoomed(SpeedView(), {88, 200}, {378, 200});
     },
     0,
     100,
     0,
     1500,
     20,
     300,
     {},
     {}},
    {"ZoomWithNonWholeMaximumKeepsItAndTruncatesTimeLabels",
     [] {
         CCrvScale s = SpeedView();
         // The step here is 27.8 / 5 = 5.56. Labels drop the fraction rather than round it, so
         // 18.06 reads 00:00:18 and 23.62 reads 00:00:23.
         s.SetXRange(12.5, 40.3);
         return s;
     },
     12.5,
     40.3,
     0,
     1500,
     5.56,
     300,
     {"00:00:12", "00:00:18", "00:00:23", "00:00:29", "00:00:34", "00:00:40"},
     {}},
    {"WheelAt100RefusesTheNextStepDown",
     [] {
         CCrvScale s = SpeedView();
         s.SetYMax(100);
         // Starting at 100, a notch down is refused, so the maximum stays 100 and the step 20.
         return Wheeled(s, -1);
     },
     0,
     300,
     0,
     100,
     60,
     20,
     {},
     {}},
    {"WheelAt2080GoesTo1980",
     [] {
         CCrvScale s = SpeedView();
         s.SetYMax(2080);
         // One notch down takes 100, the YRoundStep, off 2080.
         return Wheeled(s, -1);
     },
     0,
     300,
     0,
     1980,
     60,
     396,
     {},
     {}},
    {"WheelAwayFromTheUserAddsOneStepPerNotch",
     [] { return Wheeled(SpeedView(), 2); },
     0,
     300,
     0,
     1700,
     60,
     340,
     {},
     {}},
    // After a zoom the maximum stays half a step above the minimum.
    {"WheelKeepsYMaxAboveAZoomedYMin",
     [] {
         CCrvScale s = SpeedView();
         s.SetYRange(900, 1000);
         return Wheeled(s, -1);
     },
     0,
     300,
     900,
     1000,
     60,
     20,
     {},
     {}},
    // A span below the smallest rounding unit keeps one division, and a whole maximum
    // set afterwards needs no division by zero.
    {"TinySpanKeepsOneDivision",
     [] {
         // The later whole maximum gives 5..20 with one division of 15.
         CCrvScale s = SpeedView();
         s.SetXRange(5, 5.0004);
         s.SetXMax(20);
         return s;
     },
     5,
     20,
     0,
     1500,
     15,
     300,
     {},
     {}},
    {"SmallSpanRoundsToItsUnit",
     [] {
         // The span 0.047 rounds up to 0.05, which gives five steps of 0.01 with labels on every
         // other line.
         CCrvScale s;
         s.SetXRange(2, 2.047);
         return s;
     },
     2,
     2.05,
     0,
     10,
     0.01,
     1,
     {"2.00", "2.02", "2.04"},
     {}},
    {"EmptySpanOpensToOne",
     [] {
         // A zero-width range opens to a width of 1, here in ten steps of 0.1.
         CCrvScale s;
         s.SetXRange(7, 7);
         return s;
     },
     7,
     8,
     0,
     10,
     0.1,
     1,
     {},
     {}},
    // Values beyond the bound are clamped, non-finite ones ignored, and labels stay
    // finite even when the step is lost in the values' precision.
    {"HugeAndInfiniteLimits",
     [] {
         // The y limits clamp to 1e9 and collapse to a zero step. The infinite and NaN x limits
         // leave the default 0..10 in place.
         CCrvScale s;
         s.SetYRange(1e20, 1e20 + 1);
         s.SetXMax(INFINITY);
         s.SetXMin(NAN);
         return s;
     },
     0,
     10,
     1e9,
     1e9,
     1,
     0,
     {},
     {"1000000000"}},
};

// gtest rejects parameter names that are not plain identifiers or that repeat, so each case name
// must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleTable, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The default 0..10 range in ten divisions has nine interior lines per axis. X lines sit 870 / 10
// = 87 pixels apart, and every second one, where a label falls, is heavy. Y labels every division,
// so every y line is heavy.
TEST(CrvScale, FreshGridHasNineLinesPerAxisWithHeavyOnesAtTheLabels) {
    const CCrvScale s;
    const CPlotMap map(s, kBox);
    const std::vector<CGridLine> x = XGridLines(s, map), y = YGridLines(s, map);
    ASSERT_EQ(x.size(), 9u);
    ASSERT_EQ(y.size(), 9u);
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(x[i].heavy, (i + 1) % 2 == 0) << "x line " << i + 1;
        EXPECT_EQ(x[i].pixel, kBox.left + static_cast<int>((i + 1) * 87.0));
        EXPECT_TRUE(y[i].heavy);
    }
}

// A span of 1 over a million divisions gives a step of 1e-6, which is close to the precision limit
// of values near 1e9. The line and label loops still have to end with bounded counts.
TEST(CrvScale, StepTooSmallForTheValuesStillEndsTheGridAndLabelLoops) {
    CCrvScale s;
    s.SetYRange(999999999.0, 1e9);
    s.SetYDivisions(1e6);
    const CPlotMap map(s, kBox);
    EXPECT_LE(YGridLines(s, map).size(), static_cast<size_t>(kBox.Height()))
        << "one line per pixel row at most";
    EXPECT_LE(YLabels(s, map).size(), 1000u);
}

// X grows to the right from the left edge at 88. Y grows upward, so 0 maps to the bottom row at
// 328 and 1500 to the top row at 16.
TEST(CrvScale, PixelsAndValuesConvertBothWays) {
    const CCrvScale s = SpeedView();
    const CPlotMap map(s, kBox);
    EXPECT_EQ(map.XToPixel(0), 88);
    EXPECT_EQ(map.XToPixel(300), 958);
    EXPECT_EQ(map.YToPixel(0), 328);
    EXPECT_EQ(map.YToPixel(1500), 16);
    EXPECT_DOUBLE_EQ(map.XFromPixel(958), 300);
    EXPECT_DOUBLE_EQ(map.YFromPixel(16), 1500);
    // Far outside the plot the pixels stay within what an int holds.
    EXPECT_LT(map.YToPixel(-1e300), 1 << 25);
    // A NaN value maps to pixel 0.
    EXPECT_EQ(map.XToPixel(NAN), 0);
    CCrvScale flat = s;
    flat.SetYRange(5, 5);
    EXPECT_EQ(CPlotMap(flat, kBox).YFromPixel(100), 0) << "a zero scale reads as 0";
}

// The x range 0..10 is split into four divisions here.
TEST(CrvScale, DecimalsFollowTheStep) {
    CCrvScale s;
    s.XFracDecimals = 3;
    s.SetXDivisions(4);  // step 2.5
    EXPECT_EQ(s.XDecimals, 3);
    // The step becomes 9.5 / 4 = 2.375. Two decimals follow from it, and XFracDecimals itself
    // drops to 2.
    s.SetXMin(0.5);  // step 2.375: the range rule sets two digits
    EXPECT_EQ(s.XDecimals, 2);
    EXPECT_EQ(s.XFracDecimals, 2);
    s.SetXMin(2);  // step 2
    EXPECT_EQ(s.XDecimals, 0);
    // With fixed decimals, a step change leaves XDecimals as it is.
    s.FixedXDecimals = true;
    s.SetXMin(0.5);
    EXPECT_EQ(s.XDecimals, 0);

    // Y keeps the default ten divisions, so a maximum of 15 gives a step of 1.5 and YFracDecimals
    // applies; 20 gives a whole step of 2 and no decimals.
    s.YFracDecimals = 1;
    s.SetYMax(15);  // step 1.5
    EXPECT_EQ(s.YDecimals, 1);
    s.SetYMax(20);
    EXPECT_EQ(s.YDecimals, 0);
}

TEST(CrvScale, RoundedGrowthUsesTheRoundStepAndTheFloor) {
    CCrvScale s;
    s.YRoundStep = 100;
    // 1234 rounds up to the next multiple of 100, 1300. A sample below the range rounds down, so
    // -30 becomes -100.
    s.GrowYRounded(1234);
    EXPECT_DOUBLE_EQ(s.YMax, 1300);
    s.GrowYRounded(-30);
    EXPECT_DOUBLE_EQ(s.YMin, -100);
    CCrvScale floored;
    floored.YRoundStep = 10;
    floored.UseYMaxFloor = true;
    floored.YMaxFloor = 50;
    // 12 would round up to 20, but the floor of 50 lifts the maximum to 50.
    floored.GrowYRounded(12);
    EXPECT_DOUBLE_EQ(floored.YMax, 50);
}

}  // namespace
}  // namespace quorvel
