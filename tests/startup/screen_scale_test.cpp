/*
 * Checks ComputeScreenScale, which scales width against 1920 and work-area height against 1030,
 * and FontFaceFor, which picks the font face by language.
 */
#include "app/screen_scale.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(ScreenScale, FactorsFollowScreenWidthAndWorkAreaHeight) {
    // A 1280 width gives 1280/1920 = 0.6667 and a 984 work area gives 984/1030 = 0.9553; scaleXY
    // is their mean, 0.8110.
    const struct {
        QRect screen;
        QRect workArea;
        double x, y, xy;
    } cases[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1030}, 1.0, 1.0, 1.0},
        {{0, 0, 1280, 1024}, {0, 40, 1280, 984}, 0.6667, 0.9553, 0.8110},
        {{0, 0, 3840, 2160}, {0, 0, 3840, 2060}, 2.0, 2.0, 2.0},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 1.0, 1.0, 1.0},  // no screen: the design grid
    };
    for (const auto& c : cases) {
        const CScreenScale s = ComputeScreenScale(c.screen, c.workArea);
        EXPECT_NEAR(s.scaleX, c.x, 5e-5) << c.screen.width();
        EXPECT_NEAR(s.scaleY, c.y, 5e-5) << c.workArea.height();
        EXPECT_NEAR(s.scaleXY, c.xy, 5e-5) << c.screen.width();
        EXPECT_EQ(s.screenCx, c.screen.width());
        EXPECT_EQ(s.screenCy, c.screen.height());
        EXPECT_EQ(s.workArea, c.workArea);
    }
}

TEST(ScreenScale, FontFaceFollowsTheLanguage) {
    EXPECT_EQ(FontFaceFor(true), QString::fromUtf8("黑体"));
    EXPECT_EQ(FontFaceFor(false), QStringLiteral("Arial"));
}

}  // namespace
}  // namespace quorvel
