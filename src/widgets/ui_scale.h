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

}  // namespace quorvel
