/*
 * Tests for CCrvPoints, the point store behind a curve line. A store begins in implicit-x mode,
 * where each sample's x is its one-based position, and stays in it while every appended x equals
 * that position. One test traces that rule and the x range through mixed appends. The other builds
 * a long random series with gaps and compares the store's y-range summary with a direct scan for
 * thousands of random ranges.
 */
#include "charts/crv_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace quorvel {
namespace {

TEST(CrvPoints, SamplesImplyTheirXUntilAPointBringsItsOwn) {
    CCrvPoints points;
    points.AppendSample(5);
    points.AppendSample(7);
    EXPECT_TRUE(points.ImplicitX());
    EXPECT_EQ(points.X(1), 2);
    // The store holds two samples, so a third takes position 3; an explicit point at x 3 matches
    // that and keeps the mode.
    points.Append(3, 9);  // the x a sample would have had
    EXPECT_TRUE(points.ImplicitX());
    points.Append(10, 1);
    points.AppendSample(2);
    EXPECT_FALSE(points.ImplicitX());
    ASSERT_EQ(points.Count(), 5u);
    // The later sample still takes its position, 5, as its x, while the explicit point keeps 10;
    // the x range spans 1 to 10.
    EXPECT_EQ(
        (std::vector<double>{points.X(0), points.X(1), points.X(2), points.X(3), points.X(4)}),
        (std::vector<double>{1, 2, 3, 10, 5}));
    EXPECT_EQ(points.XRange().min, 1);
    EXPECT_EQ(points.XRange().max, 10);
    points.Clear();
    EXPECT_TRUE(points.Empty());
    EXPECT_TRUE(points.ImplicitX()) << "a cleared line starts with samples again";
}

// The summary answers every range the way a scan of the values does, across chunk and
// block edges, and leaves empty positions (gaps, whole blocks of them too) out.
TEST(CrvPoints, RangeSummaryMatchesAScan) {
    CCrvPoints points;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-50, 50);
    std::vector<double> ys;
    // The series ends 77 positions past two whole chunks, so random ranges cross chunk edges and
    // end inside a part-filled chunk.
    while (ys.size() < CCrvPoints::kChunk * 2 + 77) {
        // About one append in fifty is a gap of 1 to 40 positions, so some ranges hold only gaps.
        // The mirror vector stores NaN for each gap position so that the scan below can skip it.
        if (random() % 50 == 0) {
            const size_t gap = 1 + random() % 40;
            points.AppendGap(gap);
            ys.insert(ys.end(), gap, std::nan(""));
        } else {
            ys.push_back(value(random));
            points.AppendSample(ys.back());
        }
    }
    ASSERT_EQ(points.Count(), ys.size());
    std::uniform_int_distribution<size_t> pick(0, ys.size() - 1);
    for (int round = 0; round < 4000; ++round) {
        size_t a = pick(random), b = pick(random);
        if (a > b) std::swap(a, b);
        // The end becomes exclusive, so a range always covers at least one position: a equal to b
        // before this step picks a single value.
        ++b;
        // A range made only of gap positions leaves these at +inf and -inf, and the summary has to
        // return the same pair.
        double lo = INFINITY, hi = -INFINITY;
        for (size_t i = a; i < b; ++i) {
            if (std::isnan(ys[i])) continue;
            lo = std::min(lo, ys[i]);
            hi = std::max(hi, ys[i]);
        }
        const CCrvPoints::CRange r = points.YRange(a, b);
        ASSERT_EQ(r.min, lo) << a << ".." << b;
        ASSERT_EQ(r.max, hi) << a << ".." << b;
        // Gaps count as positions and do not end implicit-x mode.
        ASSERT_TRUE(points.ImplicitX());
    }
}

}  // namespace
}  // namespace quorvel
