/*
 * Checks CRectManage, which splits its client rectangle, minus the excluded child rectangles, into
 * paint rectangles. Each case compares ComputeRegion's return code and then checks pixel by pixel
 * that the pieces cover exactly the uncovered client area, each pixel once. The cases expect 2
 * when nothing is excluded and 1 for a client of zero width. AddExcluded takes x, width, y and
 * height, and refuses empty rectangles with kEmptyRect.
 */
#include "widgets/rect_manage.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace {

// name labels the generated test; excluded rectangles are added in order; result is
// ComputeRegion's expected return code.
struct RegionCase {
    const char* name;
    QRect client;
    std::vector<QRect> excluded;
    int result;
};

// Every pixel of the client rectangle outside all excluded rectangles must be covered by
// exactly one piece of the paint region, and no other pixel by any.
void ExpectExactCover(const CRectManage& rects) {
    const QRect client = rects.ClientRect();
    // The scan reaches one pixel past each client edge, so a piece leaking outside the client is
    // caught.
    for (int y = client.top() - 1; y <= client.bottom() + 1; ++y) {
        for (int x = client.left() - 1; x <= client.right() + 1; ++x) {
            const QPoint p(x, y);
            bool excluded = false;
            for (const QRect& r : rects.Excluded())
                excluded = excluded || r.contains(p);
            int covered = 0;
            for (const QRect& r : rects.PaintRegion())
                covered += r.contains(p) ? 1 : 0;
            // A pixel may lie in several overlapping excluded rectangles but still needs to be
            // covered zero times.
            const int expected = client.contains(p) && !excluded ? 1 : 0;
            // ASSERT stops at the first wrong pixel, so a bad region gives one failure, not
            // thousands.
            ASSERT_EQ(covered, expected) << "at " << x << "," << y;
        }
    }
}

class ComputeRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(ComputeRegionTest, CoversTheClientAreaOutsideTheChildrenExactlyOnce) {
    const RegionCase& c = GetParam();
    CRectManage rects;
    rects.SetClientRect(c.client);
    for (const QRect& r : c.excluded)
        ASSERT_EQ(rects.AddExcluded(r), 0);
    EXPECT_EQ(rects.ComputeRegion(), c.result);
    ExpectExactCover(rects);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeRegionTest,
    ::testing::Values(
        RegionCase{"SquareInTheMiddle", QRect(0, 0, 400, 300), {QRect(100, 100, 100, 100)}, 0},
        RegionCase{"NothingExcluded", QRect(0, 0, 40, 30), {}, 2},
        RegionCase{"EmptyClient", QRect(0, 0, 0, 30), {QRect(0, 0, 5, 5)}, 1},
        RegionCase{"TouchingTheCorner", QRect(0, 0, 60, 40), {QRect(0, 0, 20, 10)}, 0},
        RegionCase{"CoversEverything", QRect(0, 0, 60, 40), {QRect(-5, -5, 100, 100)}, 0},
        RegionCase{"EqualsTheClient", QRect(0, 0, 60, 40), {QRect(0, 0, 60, 40)}, 0},
        RegionCase{"OutsideTheClient", QRect(0, 0, 60, 40), {QRect(70, 0, 10, 10)}, 0},
        RegionCase{"PartlyOutside", QRect(10, 10, 60, 40), {QRect(50, 40, 40, 40)}, 0},
        RegionCase{"OverlappingChildren",
                   QRect(0, 0, 80, 60),
                   {QRect(10, 10, 30, 30), QRect(25, 20, 30, 30), QRect(0, 55, 80, 5)},
                   0},
        RegionCase{"ChildrenInARow",
                   QRect(0, 0, 90, 30),
                   {QRect(5, 5, 20, 20), QRect(35, 5, 20, 20), QRect(65, 5, 20, 20)},
                   0}),
    [](const ::testing::TestParamInfo<RegionCase>& param) { return param.param.name; });

TEST(RectManage, EmptyRectanglesAreNotExcluded) {
    CRectManage rects;
    // Zero width and negative height are both empty; nothing is stored for them.
    EXPECT_EQ(rects.AddExcluded(10, 0, 10, 20), CRectManage::kEmptyRect);
    EXPECT_EQ(rects.AddExcluded(10, 20, 10, -1), CRectManage::kEmptyRect);
    EXPECT_TRUE(rects.Excluded().empty());
    EXPECT_EQ(rects.AddExcluded(10, 5, 20, 6), 0);
    ASSERT_EQ(rects.Excluded().size(), 1u);
    // The arguments (10, 5, 20, 6) are x, width, y and height, giving x 10, y 20, 5 wide and 6
    // high.
    EXPECT_EQ(rects.Excluded()[0], QRect(10, 20, 5, 6));
}

}  // namespace
}  // namespace quorvel
