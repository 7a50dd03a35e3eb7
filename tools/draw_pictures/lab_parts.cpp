/*
 * Provides the drawing parts that the instrument pictures and the icon are built from: glassware,
 * knobs, seven-segment displays, a clock face, keys, a ground shadow and a top-to-bottom gradient
 * helper. Each drawing part saves the painter state on entry and restores it on exit, so callers
 * keep their pen, brush and transform. DrawBeaker and DrawFlask share one liquid routine that
 * fills the vessel's bounding box, so the flask clips that liquid to its own outline. Within each
 * part, later steps paint over earlier ones.
 */
#include "lab_parts.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>

namespace lab {

// The gradient runs from the rectangle's top-left to its bottom-left, so the colour changes only
// with y. It is set in painter coordinates and the end colours carry on outside the band, so
// callers may pass any x and width.
QLinearGradient Vertical(const QRectF& r, QColor top, QColor bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// Draws a circle of radius width/2 under a y-scale of height/width about the centre, so the radial
// fade becomes an ellipse that fills the rectangle. For a 440 x 26 shadow the scale is 26/440,
// about 0.06.
void DrawShadow(QPainter& p, const QRectF& ellipse) {
    QRadialGradient g(ellipse.center(), ellipse.width() / 2);
    g.setColorAt(0, QColor(0, 0, 0, 70));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.translate(ellipse.center());
    p.scale(1, ellipse.height() / ellipse.width());
    p.translate(-ellipse.center());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(ellipse.center(), ellipse.width() / 2, ellipse.width() / 2);
    p.restore();
}

namespace {

// Outline of a beaker body: straight sides, rounded bottom corners, open top.
QPainterPath BeakerPath(const QRectF& b) {
    const double r = 10;
    QPainterPath path;
    path.moveTo(b.left(), b.top());
    path.lineTo(b.left(), b.bottom() - r);
    path.quadTo(b.left(), b.bottom(), b.left() + r, b.bottom());
    path.lineTo(b.right() - r, b.bottom());
    path.quadTo(b.right(), b.bottom(), b.right(), b.bottom() - r);
    path.lineTo(b.right(), b.top());
    return path;
}

void DrawLiquid(QPainter& p, const QRectF& b, double fillLevel, const CBeakerLook& look) {
    // The liquid's top edge sits fillLevel times (height - 4) above the bottom, so a level of 1
    // stops 4 short of the rim. The icon's beaker, 114 tall with its bottom at 170 and a level of
    // 0.72, gives 170 - 110 * 0.72 = 90.8.
    const double surface = b.bottom() - (b.height() - 4) * fillLevel;
    QPainterPath liquid;
    liquid.moveTo(b.left() + 2, surface);
    if (look.vortex) {
        // The vortex depth grows with both height and fill: in the icon it is 114 * 0.72 * 0.45,
        // about 36.9 below the surface.
        const double dip = b.height() * fillLevel * 0.45;
        liquid.cubicTo(b.center().x() - b.width() * 0.25, surface, b.center().x() - 8,
                       surface + dip, b.center().x(), surface + dip);
        liquid.cubicTo(b.center().x() + 8, surface + dip, b.center().x() + b.width() * 0.25,
                       surface, b.right() - 2, surface);
    } else {
        liquid.lineTo(b.right() - 2, surface);
    }
    // The liquid sits 2 inside the walls and the bottom, with corners of radius 8, so the glass
    // outline stays visible around it.
    liquid.lineTo(b.right() - 2, b.bottom() - 10);
    liquid.quadTo(b.right() - 2, b.bottom() - 2, b.right() - 10, b.bottom() - 2);
    liquid.lineTo(b.left() + 10, b.bottom() - 2);
    liquid.quadTo(b.left() + 2, b.bottom() - 2, b.left() + 2, b.bottom() - 10);
    liquid.closeSubpath();
    // The fill is translucent, lighter and thinner at the surface and denser at the bottom, so the
    // glass and background show through.
    QColor top = look.liquid.lighter(135), bottom = look.liquid;
    top.setAlpha(150);
    bottom.setAlpha(210);
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(QRectF(b.left(), surface, b.width(), b.bottom() - surface), top, bottom));
    p.drawPath(liquid);
    // The surface line, lighter.
    p.setPen(QPen(look.liquid.lighter(160), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(b.left() + 3, surface), QPointF(b.left() + 12, surface));
    p.drawLine(QPointF(b.right() - 12, surface), QPointF(b.right() - 3, surface));
    if (look.vortex) {
        // Swirl marks under the dip.
        p.setPen(QPen(QColor(255, 255, 255, 120), 2, Qt::SolidLine, Qt::RoundCap));
        const double y = surface + b.height() * fillLevel * 0.55;
        // Arc angles are in sixteenths of a degree. The span from 200 to 340 degrees is the lower
        // part of each ellipse, so the marks curve under the dip.
        p.drawArc(QRectF(b.center().x() - 22, y - 6, 44, 12), 200 * 16, 140 * 16);
        p.drawArc(QRectF(b.center().x() - 30, y + 10, 60, 14), 200 * 16, 140 * 16);
    }
}

void DrawStirBar(QPainter& p, const QRectF& b) {
    const QRectF bar(b.center().x() - 20, b.bottom() - 11, 40, 8);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(Vertical(bar, QColor(255, 255, 255), QColor(205, 205, 205)));
    p.drawRoundedRect(bar, 4, 4);
}

void DrawBubbles(QPainter& p, const QRectF& b) {
    p.setPen(QPen(QColor(255, 255, 255, 190), 1.2));
    p.setBrush(QColor(255, 255, 255, 60));
    // Spots are fractions of the beaker's size: x is measured from the centre and y from the top.
    // Radii cycle through 2, 3 and 4 with the index.
    const std::array<QPointF, 6> spots = {QPointF(-0.25, 0.85), QPointF(0.1, 0.9),
                                          QPointF(0.3, 0.78),   QPointF(-0.05, 0.7),
                                          QPointF(0.2, 0.6),    QPointF(-0.3, 0.62)};
    for (size_t i = 0; i < spots.size(); ++i) {
        const QPointF c(b.center().x() + spots[i].x() * b.width(),
                        b.top() + spots[i].y() * b.height());
        p.drawEllipse(c, 2.0 + double(i % 3), 2.0 + double(i % 3));
    }
}

}  // namespace

void DrawBeaker(QPainter& p, const QRectF& b, double fillLevel, const CBeakerLook& look) {
    p.save();
    // Glass body, faintly tinted.
    p.setPen(Qt::NoPen);
    QPainterPath body = BeakerPath(b);
    // This closed copy is used only for the tinted fill. The outline at the end strokes the open
    // path, so no line crosses the top.
    body.closeSubpath();
    p.setBrush(QColor(225, 240, 250, 90));
    p.drawPath(body);
    DrawLiquid(p, b, fillLevel, look);
    if (look.stirBar) DrawStirBar(p, b);
    if (look.bubbles) DrawBubbles(p, b);
    // Graduation marks.
    p.setPen(QPen(QColor(120, 150, 175, 170), 1));
    for (int i = 1; i <= 4; ++i) {
        // Four marks sit at 18, 36, 54 and 72 percent of the height. Odd marks are 8 long and even
        // marks 14.
        const double y = b.bottom() - b.height() * 0.18 * i;
        p.drawLine(QPointF(b.left() + 6, y), QPointF(b.left() + (i % 2 ? 14 : 20), y));
    }
    // Highlight and outline.
    p.setPen(QPen(QColor(255, 255, 255, 170), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(b.right() - 9, b.top() + 12), QPointF(b.right() - 9, b.bottom() - 18));
    p.setPen(QPen(QColor(110, 140, 165), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(BeakerPath(b));
    // Rim with a spout on the left.
    p.setPen(QPen(QColor(110, 140, 165), 2.5, Qt::SolidLine, Qt::RoundCap));
    // The rim runs from 6 left of and 3 above the left top corner to 3 past the right one, so it
    // sticks out and tilts on the left as a spout.
    p.drawLine(QPointF(b.left() - 6, b.top() - 3), QPointF(b.right() + 3, b.top()));
    p.restore();
}

namespace {

QPainterPath FlaskPath(const QRectF& b) {
    // The neck is 30% of the width and reaches 30% of the way down, where the walls start to widen
    // toward the bottom.
    const double neck = b.width() * 0.3, neckBottom = b.top() + b.height() * 0.3;
    const double cx = b.center().x();
    QPainterPath path;
    path.moveTo(cx - neck / 2, b.top());
    path.lineTo(cx - neck / 2, neckBottom);
    path.lineTo(b.left() + 4, b.bottom() - 8);
    path.quadTo(b.left(), b.bottom(), b.left() + 10, b.bottom());
    path.lineTo(b.right() - 10, b.bottom());
    path.quadTo(b.right(), b.bottom(), b.right() - 4, b.bottom() - 8);
    path.lineTo(cx + neck / 2, neckBottom);
    path.lineTo(cx + neck / 2, b.top());
    return path;
}

}  // namespace

void DrawFlask(QPainter& p, const QRectF& b, double fillLevel, const CBeakerLook& look) {
    p.save();
    QPainterPath shape = FlaskPath(b);
    shape.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 240, 250, 90));
    p.drawPath(shape);
    p.save();
    // DrawLiquid fills the bounding rectangle's shape, so the clip trims it to the conical walls.
    // The inner save/restore drops the clip before the stir bar and outline are drawn. Bubbles are
    // never drawn in a flask.
    p.setClipPath(shape);
    DrawLiquid(p, b, fillLevel, look);
    p.restore();
    if (look.stirBar) DrawStirBar(p, b);
    p.setPen(QPen(QColor(255, 255, 255, 170), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(b.right() - 14, b.bottom() - 14),
               QPointF(b.center().x() + b.width() * 0.17, b.top() + b.height() * 0.36));
    p.setPen(QPen(QColor(110, 140, 165), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(FlaskPath(b));
    p.setPen(QPen(QColor(110, 140, 165), 3, Qt::SolidLine, Qt::RoundCap));
    const double neck = b.width() * 0.3;
    p.drawLine(QPointF(b.center().x() - neck / 2 - 3, b.top()),
               QPointF(b.center().x() + neck / 2 + 3, b.top()));
    p.restore();
}

void DrawKnob(QPainter& p, const QPointF& c, double r, double angle, QColor cap) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(c + QPointF(1.5, 2.5), r, r);
    // The focal point lies up and left of centre, with a radius past the edge, so the cap looks
    // lit from the upper left.
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.4), r * 1.4);
    g.setColorAt(0, cap.lighter(160));
    g.setColorAt(1, cap.darker(125));
    p.setBrush(g);
    p.setPen(QPen(cap.darker(160), 1));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(cap.lighter(120), 1));
    p.drawEllipse(c, r * 0.72, r * 0.72);
    // The pointer direction is (sin a, -cos a) in y-down coordinates: 0 points up and 90 points
    // right, so angles turn clockwise. The pointer runs from 25% to 80% of the radius.
    const double a = angle * M_PI / 180.0;
    p.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * r * 0.25,
               c + QPointF(std::sin(a), -std::cos(a)) * r * 0.8);
    p.restore();
}

namespace {

// Segments a..g of a seven-segment figure, lit per digit.
constexpr std::array<unsigned char, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                     0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void DrawFigure(QPainter& p, const QRectF& cell, int digit, QColor on) {
    // The stroke width is 16% of the cell width, but at least 1.5; a 7.84-wide cell therefore gets
    // 1.5.
    const double w = cell.width(), h = cell.height(), t = std::max(1.5, w * 0.16);
    const double x = cell.left(), y = cell.top(), mid = y + h / 2;
    // Segments stop t short of the corners and t/2 short of the middle, so their round caps do not
    // merge.
    const std::array<QLineF, 7> segs = {QLineF(x + t, y, x + w - t, y),                // a
                                        QLineF(x + w, y + t, x + w, mid - t / 2),      // b
                                        QLineF(x + w, mid + t / 2, x + w, y + h - t),  // c
                                        QLineF(x + t, y + h, x + w - t, y + h),        // d
                                        QLineF(x, mid + t / 2, x, y + h - t),          // e
                                        QLineF(x, y + t, x, mid - t / 2),              // f
                                        QLineF(x + t, mid, x + w - t, mid)};           // g
    QColor off = on;
    off.setAlpha(28);
    for (int s = 0; s < 7; ++s) {
        // Bit s of the digit's table entry lights segment s, in the order of segs. A negative
        // digit leaves all seven segments at the faint off colour.
        const bool lit = digit >= 0 && (kSegments[size_t(digit)] >> s) & 1;
        p.setPen(QPen(lit ? on : off, t, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(segs[size_t(s)]);
    }
}

}  // namespace

void DrawDisplay(QPainter& p, const QRectF& window, const QString& digits, QColor color) {
    p.save();
    p.setPen(QPen(QColor(20, 24, 30), 1.5));
    p.setBrush(Vertical(window, QColor(30, 36, 44), QColor(14, 17, 22)));
    p.drawRoundedRect(window, 4, 4);
    const int count = int(digits.size());
    // Cells are 56% of the window height tall, half that wide, with gaps of 55% of the cell width.
    const double pad = window.height() * 0.22;
    const double cellH = window.height() - 2 * pad;
    const double cellW = cellH * 0.5, gap = cellW * 0.55;
    // Digits are right-aligned with a margin of pad. For the 76 x 28 window showing "350", pad is
    // 6.16, each cell 7.84 wide and each gap 4.31, so the first cell starts at 278 - 6.16 - 23.52
    // - 8.62 = 239.7.
    double x = window.right() - pad - count * cellW - (count - 1) * gap;
    for (const QChar ch : digits) {
        // Characters that are not digits become -1 and show as a blank figure.
        const int digit = ch.isDigit() ? ch.digitValue() : -1;
        DrawFigure(p, QRectF(x, window.top() + pad, cellW, cellH), digit, color);
        x += cellW + gap;
    }
    p.restore();
}

void DrawClock(QPainter& p, const QPointF& c, double r, QColor color) {
    p.save();
    p.setPen(QPen(color, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(0, -r * 0.65));
    p.drawLine(c, c + QPointF(r * 0.5, 0));
    p.restore();
}

void DrawKey(QPainter& p, const QRectF& key, QColor light) {
    p.save();
    p.setPen(QPen(QColor(90, 98, 110), 1));
    p.setBrush(Vertical(key, QColor(248, 249, 251), QColor(208, 212, 218)));
    p.drawRoundedRect(key, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(QPointF(key.center().x(), key.top() + key.height() * 0.32), 2.2, 2.2);
    p.restore();
}

}  // namespace lab
