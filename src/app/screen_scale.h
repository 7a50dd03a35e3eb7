#pragma once

#include <QRect>
#include <QString>

namespace quorvel {

// Every window is designed on a grid of this size and scaled to the screen.
inline constexpr int kDesignWidth = 1920;
inline constexpr int kDesignHeight = 1030;

// The layout values that start-up stores in g_ScreenCx, g_ScreenCy, g_WorkArea, g_ScaleX,
// g_ScaleY and g_ScaleXY (widgets/ui_scale.h).
struct CScreenScale {
    int screenCx = kDesignWidth;
    int screenCy = kDesignHeight;
    QRect workArea{0, 0, kDesignWidth, kDesignHeight};
    double scaleX = 1.0;   // screen width / 1920
    double scaleY = 1.0;   // work-area height / 1030
    double scaleXY = 1.0;  // mean of the two
};

// From QScreen::geometry() and availableGeometry(). A screen or work area without size
// keeps the factor of the design grid, 1.0, so windows never shrink to nothing.
CScreenScale ComputeScreenScale(const QRect& screen, const QRect& workArea);

// The face of every font the program creates: "黑体" for Chinese texts, else "Arial".
QString FontFaceFor(bool chinese);

}  // namespace quorvel
