/*
 * Checks that a temperature ramp moves from its start toward its end at a rate per minute, and
 * that it reports its length in milliseconds.
 */
#include "engine/workers/temperature_ramp.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Whole tenths toward the end, in both directions, and the end value from the ramp's
// length on.
TEST(TemperatureRamp, MovesAtItsRateAndStopsAtItsEnd) {
    // A rate of 1.0 per minute moves ten points a minute, one every 6000 ms, so 6001 ms gives 221
    // and 60001 ms gives 230. A rate of zero jumps straight to the end.
    const struct {
        int32_t from, to;
        double perMinute;
        int64_t atMs;
        int32_t point;
    } cases[] = {
        {220, 800, 1.0, 0, 220},       {220, 800, 1.0, 5999, 220},   {220, 800, 1.0, 6001, 221},
        {220, 800, 1.0, 60001, 230},   {220, 800, 6.0, 600000, 800}, {800, 400, 12.0, 1001, 798},
        {800, 400, 12.0, 200000, 400}, {500, 500, 5.0, 0, 500},      {220, 800, 0.0, 0, 800},
        {220, 800, 50.0, 69590, 799},  {220, 800, 50.0, 69601, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to << " at " << c.atMs);
        EXPECT_EQ(CTemperatureRamp(c.from, c.to, c.perMinute).PointAt(c.atMs), c.point);
    }
    // 580 points at 500 a minute take 69.6 s.
    EXPECT_NEAR(CTemperatureRamp(220, 800, 50.0).LengthMs(), 69600, 1);
    EXPECT_NEAR(CTemperatureRamp(800, 220, 2.0).LengthMs(), 1740000, 1);
}

}  // namespace
}  // namespace quorvel
