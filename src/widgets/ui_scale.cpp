#include "widgets/ui_scale.h"

namespace quorvel {

// The design screen; start-up replaces these with the real screen's values.
int g_ScreenCx = 1920;
int g_ScreenCy = 1030;
QRect g_WorkArea(0, 0, 1920, 1030);
double g_ScaleX = 1.0;
double g_ScaleY = 1.0;
double g_ScaleXY = 1.0;
QString g_FontFace = QStringLiteral("Arial");

}  // namespace quorvel
