/*
 * Draws one of six overhead stirrer models on a transparent 480 x 360 canvas from a table of
 * looks: a base and upright rod, a clamp arm, the drive head above a beaker, and the shaft ending
 * in the model's impeller inside the liquid. Shared constants tie the pieces together: the shaft's
 * x places the chuck, shaft and impeller, and the beaker rectangle sets where the shaft stops.
 * Drawing order gives the overlaps: the beaker comes before the clamp and head, and the head
 * covers the end of the clamp arm.
 */
#include "overhead_stirrer.h"

#include <QPainterPath>
#include <array>

#include "lab_parts.h"

namespace {

enum class Impeller { Propeller, Anchor, Paddle, Turbine, Dissolver, CrossBlade };

struct COhsLook {
    QColor head;
    QColor accent;
    Impeller impeller;
    bool display;
    int levels;  // 0: no gear lever, else its positions
};

// The table is indexed by model 0..5 through at(), so any other index throws std::out_of_range. A
// levels value of 0 draws no lever.
const std::array<COhsLook, 6> kModels = {{
    {QColor(244, 246, 248), QColor(35, 105, 190), Impeller::Propeller, true, 0},
    {QColor(244, 246, 248), QColor(20, 150, 160), Impeller::Anchor, true, 0},
    {QColor(205, 210, 216), QColor(225, 120, 30), Impeller::Paddle, false, 0},
    {QColor(70, 76, 86), QColor(70, 180, 100), Impeller::Turbine, true, 3},
    {QColor(40, 62, 100), QColor(60, 190, 220), Impeller::Dissolver, true, 3},
    {QColor(244, 246, 248), QColor(200, 50, 60), Impeller::CrossBlade, true, 2},
}};

// Rod and shaft x positions and the base's top edge, shared by the stand, clamp, shaft and
// impeller.
constexpr double kRodX = 118, kShaftX = 292, kBaseTop = 298;
// The beaker under the head. Its bottom at 292 sets where the shaft ends and where the impeller
// sits.
const QRectF kBeaker(226, 196, 132, 96);

void DrawStand(QPainter& p) {
    const QRectF base(64, kBaseTop, 352, 26);
    p.setPen(QPen(QColor(30, 33, 38), 1));
    p.setBrush(lab::Vertical(base, QColor(84, 90, 100), QColor(42, 46, 52)));
    p.drawRoundedRect(base, 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(70, kBaseTop + 2, 340, 5), 3, 3);
    // The upright rod, round.
    const QRectF rod(kRodX - 6, 30, 12, kBaseTop - 28);
    // A left-to-right gradient with its brightest stop at 40% makes the rod read as round.
    QLinearGradient metal(rod.topLeft(), rod.topRight());
    metal.setColorAt(0, QColor(150, 155, 162));
    metal.setColorAt(0.4, QColor(246, 247, 249));
    metal.setColorAt(1, QColor(128, 133, 140));
    p.setPen(QPen(QColor(110, 114, 120), 1));
    p.setBrush(metal);
    p.drawRoundedRect(rod, 5, 5);
}

void DrawClamp(QPainter& p) {
    // Boss head on the rod and the arm that holds the drive.
    p.setPen(QPen(QColor(25, 28, 32), 1));
    // Gradients are in painter coordinates, so a 1-wide rectangle at x 0 only sets the vertical
    // range 84..114.
    p.setBrush(lab::Vertical(QRectF(0, 84, 1, 30), QColor(80, 86, 96), QColor(40, 44, 50)));
    p.drawRoundedRect(QRectF(kRodX - 16, 84, 32, 30), 5, 5);
    // The arm reaches x 186, under the head that is drawn later starting at x 180.
    p.drawRect(QRectF(kRodX + 16, 92, 52, 14));
    lab::DrawKnob(p, QPointF(kRodX - 22, 99), 7, 90, QColor(60, 64, 70));
}

void DrawHead(QPainter& p, const COhsLook& m) {
    const QRectF body(180, 46, 196, 106);
    p.setPen(QPen(m.head.darker(150), 1.2));
    p.setBrush(lab::Vertical(body, m.head.lighter(108), m.head.darker(118)));
    p.drawRoundedRect(body, 18, 18);
    // Cooling slots on top and the accent band.
    p.setPen(QPen(m.head.darker(140), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(300 + i * 11, 56), QPointF(300 + i * 11, 74));
    p.setPen(Qt::NoPen);
    p.setBrush(m.accent);
    p.drawRoundedRect(QRectF(180, 132, 196, 12), 4, 4);
    // Front panel.
    const QRectF panel(194, 80, 150, 44);
    p.setPen(QPen(QColor(30, 34, 40), 1));
    p.setBrush(lab::Vertical(panel, QColor(58, 64, 74), QColor(36, 40, 48)));
    p.drawRoundedRect(panel, 7, 7);
    if (m.display) {
        lab::DrawDisplay(p, QRectF(202, 88, 76, 28), QStringLiteral("350"), QColor(80, 230, 120));
    } else {
        // An analogue speed scale with its needle.
        p.setPen(QPen(QColor(200, 205, 212), 1.5));
        p.setBrush(Qt::NoBrush);
        // The arc runs from 30 to 150 degrees, given in sixteenths: the upper part of a circle
        // centred at (238, 116), where the needle starts.
        p.drawArc(QRectF(210, 88, 56, 56), 30 * 16, 120 * 16);
        p.setPen(QPen(QColor(255, 120, 60), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(238, 116), QPointF(252, 94));
    }
    lab::DrawKnob(p, QPointF(318, 102), 15, 30, QColor(236, 238, 241));
    if (m.levels > 0) {
        // Gear lever with its positions.
        p.setPen(Qt::NoPen);
        p.setBrush(m.accent);
        // There is one dot per gear position, at y 62, 74 and 86. The lever rises from the lowest
        // dot's height to the top one.
        for (int i = 0; i < m.levels; ++i)
            p.drawEllipse(QPointF(366, 62 + i * 12), 3, 3);
        p.setPen(QPen(QColor(40, 42, 46), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(376, 86), QPointF(392, 62));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 34));
        p.drawEllipse(QPointF(392, 62), 6, 6);
    }
}

void DrawImpeller(QPainter& p, Impeller kind, double y) {
    p.setPen(QPen(QColor(95, 100, 108), 1.2));
    // One vertical gradient around y serves every shape except the anchor, which sets its own pen
    // and no brush.
    p.setBrush(
        lab::Vertical(QRectF(0, y - 10, 1, 20), QColor(235, 237, 240), QColor(150, 155, 162)));
    const double x = kShaftX;
    switch (kind) {
        case Impeller::Propeller:
        case Impeller::CrossBlade: {
            p.save();
            p.translate(x, y);
            const int blades = kind == Impeller::Propeller ? 2 : 4;
            for (int i = 0; i < blades; ++i) {
                p.save();
                // Scaling y by 0.45 before rotating flattens each rotated blade, as if seen at an
                // angle. Rotation is 360 * i / blades + 20: 20 and 200 for two blades, or 20, 110,
                // 200 and 290 for four.
                p.scale(1, 0.45);
                p.rotate(180.0 * i / blades * 2 + 20);
                p.drawEllipse(QRectF(2, -7, 30, 14));
                p.restore();
            }
            p.restore();
            break;
        }
        case Impeller::Anchor: {
            QPainterPath anchor;
            // An open U, 104 wide, running from 44 above y to 8 below it, stroked only.
            anchor.moveTo(x - 52, y - 44);
            anchor.lineTo(x - 52, y - 4);
            anchor.quadTo(x - 52, y + 8, x - 40, y + 8);
            anchor.lineTo(x + 40, y + 8);
            anchor.quadTo(x + 52, y + 8, x + 52, y - 4);
            anchor.lineTo(x + 52, y - 44);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(150, 155, 162), 5, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(anchor);
            break;
        }
        case Impeller::Paddle:
            p.drawRoundedRect(QRectF(x - 30, y - 16, 60, 24), 3, 3);
            break;
        case Impeller::Turbine:
            p.drawEllipse(QRectF(x - 28, y - 5, 56, 10));
            // Five vertical blades, 11 apart, across the disc.
            for (int i = -2; i <= 2; ++i)
                p.drawRect(QRectF(x + i * 11 - 3, y - 12, 6, 24));
            break;
        case Impeller::Dissolver: {
            QPainterPath disc;
            disc.addEllipse(QRectF(x - 34, y - 6, 68, 12));
            p.drawPath(disc);
            // Seven slanted teeth, 10 apart, along the disc's upper edge.
            for (int i = -3; i <= 3; ++i) {
                p.drawLine(QPointF(x + i * 10, y - 5), QPointF(x + i * 10 + 3, y - 11));
            }
            break;
        }
    }
}

void DrawRodAndBeaker(QPainter& p, const COhsLook& m) {
    lab::CBeakerLook look;
    look.vortex = true;
    look.liquid = QColor(70, 150, 200);
    // With a fill of 0.72 in the 96-tall beaker, the surface is at 292 - 92 * 0.72 = 225.8 and the
    // vortex dips 31.1 below it, above the impeller at 276.
    lab::DrawBeaker(p, kBeaker, 0.72, look);
    // Chuck and stirring rod, drawn over the glass.
    p.setPen(QPen(QColor(100, 105, 112), 1));
    p.setBrush(lab::Vertical(QRectF(0, 152, 1, 26), QColor(230, 232, 235), QColor(140, 145, 152)));
    // The chuck hangs from the head's bottom edge at 152.
    p.drawRoundedRect(QRectF(kShaftX - 11, 152, 22, 24), 4, 4);
    QLinearGradient metal(QPointF(kShaftX - 3, 0), QPointF(kShaftX + 3, 0));
    metal.setColorAt(0, QColor(140, 145, 152));
    metal.setColorAt(0.5, QColor(245, 246, 248));
    metal.setColorAt(1, QColor(130, 135, 142));
    p.setBrush(metal);
    // The shaft runs from 176 to 14 above the beaker bottom; the impeller is centred 2 higher, at
    // 276.
    p.drawRect(QRectF(kShaftX - 3, 176, 6, kBeaker.bottom() - 14 - 176));
    DrawImpeller(p, m.impeller, kBeaker.bottom() - 16);
}

}  // namespace

QImage DrawOverheadStirrer(int modelIndex) {
    const COhsLook& m = kModels.at(size_t(modelIndex));
    QImage image(480, 360, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing);
    lab::DrawShadow(p, QRectF(44, kBaseTop + 14, 392, 26));
    DrawStand(p);
    DrawRodAndBeaker(p, m);
    DrawClamp(p);
    DrawHead(p, m);
    return image;
}
