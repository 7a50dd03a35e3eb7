/*
 * Derives the layout scale factors from screen and work-area sizes against the design grid, and
 * picks the font face by language.
 */
#include "app/screen_scale.h"

namespace quorvel {

namespace {

// For example, a 2560-wide screen gives 2560/1920 ≈ 1.333; a size of zero or less gives 1.0.
double Factor(int size, int designSize) {
    return size > 0 ? double(size) / designSize : 1.0;
}

}  // namespace

CScreenScale ComputeScreenScale(const QRect& screen, const QRect& workArea) {
    CScreenScale s;
    s.screenCx = screen.width();
    s.screenCy = screen.height();
    s.workArea = workArea;
    s.scaleX = Factor(screen.width(), kDesignWidth);
    s.scaleY = Factor(workArea.height(), kDesignHeight);
    s.scaleXY = 0.5 * s.scaleY + 0.5 * s.scaleX;
    return s;
}

QString FontFaceFor(bool chinese) {
    return chinese ? QStringLiteral("黑体") : QStringLiteral("Arial");
}

}  // namespace quorvel
