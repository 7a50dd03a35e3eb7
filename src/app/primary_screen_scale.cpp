/*
 * Reads the primary screen's full and available geometry, lets ComputeScreenScale derive the
 * screen size, work area and scale factors, and copies them into the layout globals. Without a
 * primary screen it returns early and the earlier values stay.
 */
#include "app/primary_screen_scale.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/screen_scale.h"
#include "widgets/ui_scale.h"

namespace quorvel {

void ApplyPrimaryScreenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const CScreenScale scale = ComputeScreenScale(screen->geometry(), screen->availableGeometry());
    g_ScreenCx = scale.screenCx;
    g_ScreenCy = scale.screenCy;
    g_WorkArea = scale.workArea;
    g_ScaleX = scale.scaleX;
    g_ScaleY = scale.scaleY;
    g_ScaleXY = scale.scaleXY;
}

}  // namespace quorvel
