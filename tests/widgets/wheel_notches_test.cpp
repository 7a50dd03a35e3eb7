/*
 * CWheelNotches::Add collects wheel deltas and returns the whole 120-unit notches reached, keeping
 * the remainder. Three steps of 40 make one notch. 100 then 30 gives one with 10 left. A step in
 * the other direction drops the remainder, and the INT_MAX and INT_MIN cases check that the sum
 * does not overflow.
 */
#include "widgets/wheel_notches.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace quorvel {
namespace {

TEST(WheelNotches, SmallStepsAddUpToWholeNotches) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        std::vector<int> notches;
    };
    const Case cases[] = {
        {"mouse notches", {120, -120, 240}, {1, -1, 2}},
        {"touchpad steps", {40, 40, 40, 40, 40, 40}, {0, 0, 1, 0, 0, 1}},
        {"uneven steps", {100, 30, 100, 100}, {0, 1, 0, 1}},
        {"downward", {-50, -50, -50}, {0, 0, -1}},
        {"turning back drops the rest", {100, -30, -100}, {0, 0, -1}},
        {"a step beyond a notch keeps its rest", {150, 100}, {1, 1}},
        {"extremes", {INT_MAX, INT_MIN}, {INT_MAX / 120, INT_MIN / 120}},
    };
    for (const Case& c : cases) {
        // A fresh accumulator per case, so no remainder carries between cases.
        CWheelNotches wheel;
        std::vector<int> got;
        for (const int step : c.steps)
            got.push_back(wheel.Add(step));
        EXPECT_EQ(got, c.notches) << c.name;
    }
}

}  // namespace
}  // namespace quorvel
