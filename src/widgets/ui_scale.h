#pragma once

#include <QRect>
#include <QString>

namespace quorvel {

// Process-wide layout values, set once at start-up from the screen and read by every
// window: design sizes on the 1920 x 1030 grid are multiplied by the scale factors.
extern int g_ScreenCx;
extern int g_ScreenCy;
extern QRect g_WorkArea;
extern double g_ScaleX;   // screen width / 1920
extern double g_ScaleY;   // work-area height / 1030
extern double g_ScaleXY;  // mean of the two
extern QString g_FontFace;

// Design values to pixels; results are truncated toward zero.
inline int ScaleX(double design) {
    return static_cast<int>(design * g_ScaleX);
}
inline int ScaleY(double design) {
    return static_cast<int>(design * g_ScaleY);
}
inline int ScaleXY(double design) {
    return static_cast<int>(design * g_ScaleXY);
}
// A design rectangle: x and width by g_ScaleX, y and height by g_ScaleY.
inline QRect ScaleRect(int x, int y, int width, int height) {
    return QRect(ScaleX(x), ScaleY(y), ScaleX(width), ScaleY(height));
}

}  // namespace quorvel
