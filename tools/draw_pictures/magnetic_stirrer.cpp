/*
 * Draws one of twelve magnetic stirrer models on a transparent 480 x 360 canvas, chosen by index
 * from a fixed table of looks. DrawMagneticStirrer paints back to front: the ground shadow, the
 * housing with its accent band and dark panel, the dials and middle controls laid out from the
 * model's flags, then one or two plates, each with a beaker or flask. The housing constants are
 * shared by every step, so the plate sits on the top face and the controls sit inside the panel.
 * Stirring decides the vortex and stir bar; heating without stirring gives bubbles, orange liquid
 * and rising heat.
 */
#include "magnetic_stirrer.h"

#include <QPainterPath>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "lab_parts.h"

namespace {

enum class Plate { Aluminium, Ceramic, Plastic };

// What a model looks like; the functions follow the model table of the instrument.
struct CMagLook {
    // These feature flags decide which dials appear, which middle controls appear and how the
    // vessel looks.
    bool stir, heat, heatModes, timer;
    Plate plate;
    QColor accent;
    int positions;  // vessels side by side
    bool probe;     // a temperature probe dips into the vessel
    bool flask;     // a conical flask instead of a beaker
};

// The table is indexed by model number 0..11. DrawMagneticStirrer reads it with at(), so any other
// index throws std::out_of_range.
const std::array<CMagLook, 12> kModels = {{
    {true, true, true, true, Plate::Aluminium, QColor(35, 105, 190), 1, false, false},
    {true, true, true, true, Plate::Ceramic, QColor(35, 105, 190), 1, false, false},
    {true, true, false, false, Plate::Aluminium, QColor(20, 150, 160), 1, false, false},
    {false, true, false, true, Plate::Ceramic, QColor(225, 120, 30), 1, false, false},
    {false, true, false, true, Plate::Aluminium, QColor(205, 75, 45), 1, false, false},
    {true, false, false, true, Plate::Plastic, QColor(60, 160, 90), 1, false, false},
    {true, true, false, true, Plate::Aluminium, QColor(120, 80, 170), 1, false, false},
    {true, false, false, true, Plate::Plastic, QColor(40, 140, 120), 2, false, false},
    {true, true, true, true, Plate::Ceramic, QColor(30, 60, 120), 1, false, false},
    {true, true, true, true, Plate::Aluminium, QColor(20, 110, 120), 1, true, false},
    {true, false, false, true, Plate::Plastic, QColor(90, 110, 140), 1, false, true},
    {true, true, false, true, Plate::Ceramic, QColor(160, 40, 50), 1, false, false},
}};

// Housing geometry shared by every step: the top face spans kTop to kFront and the front face
// kFront to kBottom, both between kLeft and kRight.
constexpr double kLeft = 40, kRight = 440, kTop = 196, kFront = 222, kBottom = 318;

void DrawBody(QPainter& p, const CMagLook& m) {
    // Top face in perspective, then the front face with its control panel.
    QPainterPath top;
    // The back edge is 26 narrower on each side than the front, which gives the perspective.
    top.moveTo(kLeft + 26, kTop);
    top.lineTo(kRight - 26, kTop);
    top.lineTo(kRight, kFront);
    top.lineTo(kLeft, kFront);
    top.closeSubpath();
    p.setPen(QPen(QColor(150, 156, 164), 1.2));
    p.setBrush(lab::Vertical(QRectF(kLeft, kTop, kRight - kLeft, kFront - kTop),
                             QColor(250, 251, 252), QColor(226, 229, 233)));
    p.drawPath(top);
    const QRectF front(kLeft, kFront, kRight - kLeft, kBottom - kFront);
    p.setBrush(lab::Vertical(front, QColor(242, 244, 246), QColor(198, 203, 209)));
    // This face starts 6 above kFront, so it overlaps the lower edge of the top face drawn before
    // it.
    p.drawRoundedRect(front.adjusted(0, -6, 0, 0), 12, 12);
    // Accent band along the top edge of the front.
    p.setPen(Qt::NoPen);
    p.setBrush(m.accent);
    p.drawRect(QRectF(kLeft + 1, kFront - 1, kRight - kLeft - 2, 7));
    // Control panel.
    const QRectF panel(kLeft + 22, kFront + 18, kRight - kLeft - 44, 64);
    p.setPen(QPen(QColor(70, 78, 90), 1));
    p.setBrush(lab::Vertical(panel, QColor(62, 70, 82), QColor(40, 46, 56)));
    p.drawRoundedRect(panel, 9, 9);
}

// A knob with the tick marks of its scale.
void DrawDial(QPainter& p, const QPointF& center, double angle, QColor cap) {
    p.save();
    p.setPen(QPen(QColor(170, 178, 190), 1.4, Qt::SolidLine, Qt::RoundCap));
    // Nine ticks run from -135 to +135 degrees, 270/8 = 33.75 apart, from radius 25 to 28, just
    // outside the 20-radius knob. Ticks i = 0, 4 and 8 reach 30.
    for (int i = 0; i <= 8; ++i) {
        p.save();
        p.translate(center);
        p.rotate(-135 + i * 33.75);
        p.drawLine(QPointF(0, -25), QPointF(0, i % 4 == 0 ? -30 : -28));
        p.restore();
    }
    p.restore();
    lab::DrawKnob(p, center, 20, angle, cap);
}

// The panel's middle part, laid out from the left: each piece draws at x and says how
// wide it was.
using CPiece = std::function<double(QPainter&, double x, double y)>;

std::vector<CPiece> MiddlePieces(const CMagLook& m) {
    std::vector<CPiece> pieces;
    // A model with a timer or heat modes gets one display per function. A model with neither gets
    // the rocker switch instead, so the list is never empty.
    const bool displays = m.timer || m.heatModes;
    if (displays && m.stir) {
        pieces.push_back([](QPainter& p, double x, double y) {
            lab::DrawDisplay(p, QRectF(x, y - 15, 66, 30), QStringLiteral("1500"),
                             QColor(80, 230, 120));
            return 66.0;
        });
    }
    if (displays && m.heat) {
        pieces.push_back([](QPainter& p, double x, double y) {
            lab::DrawDisplay(p, QRectF(x, y - 15, 54, 30), QStringLiteral("250"),
                             QColor(255, 90, 70));
            return 54.0;
        });
    }
    if (m.heatModes) {
        pieces.push_back([](QPainter& p, double x, double y) {
            for (int i = 0; i < 3; ++i) {
                // Three keys, each 12 high and 14.5 apart, span y - 21 to y + 20; only the first
                // is lit amber.
                lab::DrawKey(p, QRectF(x, y - 21 + i * 14.5, 20, 12),
                             i == 0 ? QColor(255, 170, 40) : QColor(120, 126, 134));
            }
            return 20.0;
        });
    }
    if (m.timer) {
        pieces.push_back([](QPainter& p, double x, double y) {
            lab::DrawClock(p, QPointF(x + 8, y), 8, QColor(170, 210, 255));
            return 16.0;
        });
    }
    if (!displays) {
        // An analogue model: a rocker switch between its dials.
        pieces.push_back([](QPainter& p, double x, double y) {
            p.setPen(QPen(QColor(20, 22, 26), 1));
            p.setBrush(QColor(28, 30, 34));
            p.drawRoundedRect(QRectF(x, y - 14, 22, 28), 3, 3);
            p.setBrush(QColor(215, 60, 50));
            p.drawRoundedRect(QRectF(x + 3, y - 11, 16, 12), 2, 2);
            return 22.0;
        });
    }
    return pieces;
}

void DrawControls(QPainter& p, const CMagLook& m) {
    // Dials are centred 50 below the front edge, inside the panel that spans kFront + 18 to kFront
    // + 82.
    const double y = kFront + 50;
    const QColor cap(236, 238, 241);
    double left = kLeft + 30, right = kRight - 30;
    if (m.stir) {
        DrawDial(p, QPointF(left + 30, y), -40, cap);
        // Each dial takes 66 of the row, so the middle pieces only use what is left between left
        // and right.
        left += 66;
    }
    if (m.heat) {
        DrawDial(p, QPointF(right - 30, y), 50, QColor(255, 214, 200));
        right -= 66;
    }
    // Measure the middle pieces off-screen, then centre them with even gaps.
    const std::vector<CPiece> pieces = MiddlePieces(m);
    // Each piece is called once on a 1 x 1 scratch image at -1000 only to get its width, so
    // measuring draws nothing visible.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter measure(&scratch);
    double total = 0;
    for (const CPiece& piece : pieces)
        total += piece(measure, -1000, -1000);
    measure.end();
    // The free space is split into (pieces + 1) parts, at most 18 each. Because pieces is never
    // empty, the count minus one below is at least zero. Model 0 has 66 + 54 + 20 + 16 = 156 in
    // the span 136..344, which gives (208 - 156)/5 = 10.4.
    const double gap = std::min(18.0, (right - left - total) / double(pieces.size() + 1));
    // Centres the pieces and gaps in the free span: model 0 starts at 240 - (156 + 3 * 10.4)/2 =
    // 146.4.
    double x = (left + right) / 2 - (total + gap * double(pieces.size() - 1)) / 2;
    for (const CPiece& piece : pieces)
        x += piece(p, x, y) + gap;
    // Power light.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 230, 120));
    p.drawEllipse(QPointF(kLeft + 30, kFront + 26), 2.5, 2.5);
}

void DrawPlate(QPainter& p, const CMagLook& m, double centerX, double width) {
    // Plates sit one below the middle of the top face: (196 + 222)/2 + 1 = 210.
    const double y = (kTop + kFront) / 2 + 1;
    if (m.plate == Plate::Ceramic) {
        QPainterPath plate;
        // The ceramic plate is a square top in perspective, 12 narrower at the back and 18 deep;
        // the other plates are 20-deep ellipses.
        plate.moveTo(centerX - width / 2 + 12, y - 9);
        plate.lineTo(centerX + width / 2 - 12, y - 9);
        plate.lineTo(centerX + width / 2, y + 9);
        plate.lineTo(centerX - width / 2, y + 9);
        plate.closeSubpath();
        p.setPen(QPen(QColor(150, 150, 140), 1));
        p.setBrush(
            lab::Vertical(plate.boundingRect(), QColor(252, 252, 246), QColor(224, 224, 214)));
        p.drawPath(plate);
    } else {
        const QRectF plate(centerX - width / 2, y - 10, width, 20);
        const bool metal = m.plate == Plate::Aluminium;
        p.setPen(QPen(metal ? QColor(120, 126, 134) : QColor(170, 170, 170), 1.2));
        p.setBrush(lab::Vertical(plate, metal ? QColor(236, 239, 243) : QColor(255, 255, 255),
                                 metal ? QColor(160, 166, 174) : QColor(222, 222, 222)));
        p.drawEllipse(plate);
    }
    if (m.heat) {
        // A warm glow on a heated plate.
        p.setPen(QPen(QColor(255, 110, 40, 150), 2.5));
        p.setBrush(Qt::NoBrush);
        // The glow ring covers the middle 60% of the plate's width.
        p.drawEllipse(QRectF(centerX - width * 0.3, y - 5, width * 0.6, 10));
    }
}

void DrawBeakerOn(QPainter& p, const CMagLook& m, double centerX, double width) {
    // The vessel's bottom is at 209, one above the plate's centre line, and its top is at 70, so
    // it is 139 tall.
    const QRectF beaker(centerX - width / 2, 70, width, (kTop + kFront) / 2 - 70);
    lab::CBeakerLook look;
    look.vortex = m.stir;
    look.stirBar = m.stir;
    // Bubbles, orange liquid and rising heat all mean heating without stirring. Stirring always
    // gives a vortex and a stir bar.
    look.bubbles = m.heat && !m.stir;
    look.liquid = m.heat && !m.stir ? QColor(230, 140, 60) : QColor(60, 145, 215);
    if (m.flask) {
        // The flask is 10 wider on each side than the beaker slot and filled to half instead of
        // 62%.
        lab::DrawFlask(p, beaker.adjusted(-10, 0, 10, 0), 0.5, look);
    } else {
        lab::DrawBeaker(p, beaker, 0.62, look);
    }
    if (m.heat && !m.stir) {
        // Heat rising from the liquid.
        p.setPen(QPen(QColor(230, 110, 50, 140), 2.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = -1; i <= 1; ++i) {
            QPainterPath wave;
            const double x = centerX + i * 22;
            wave.moveTo(x, 58);
            wave.cubicTo(x - 8, 48, x + 8, 40, x, 28);
            p.drawPath(wave);
        }
    }
    if (m.probe) {
        // A temperature probe held in the liquid, its cable running to the back.
        const double x = centerX + width * 0.22;
        QPainterPath cable;
        cable.moveTo(x, 44);
        cable.cubicTo(x + 40, 20, kRight - 30, 60, kRight - 44, kTop + 6);
        p.setPen(QPen(QColor(60, 64, 70), 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cable);
        p.setPen(QPen(QColor(150, 156, 164), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, 44), QPointF(x, 168));
        p.setPen(QPen(QColor(70, 74, 80), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, 40), QPointF(x, 58));
    }
}

}  // namespace

QImage DrawMagneticStirrer(int modelIndex) {
    const CMagLook& m = kModels.at(size_t(modelIndex));
    QImage image(480, 360, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing);
    // Painting order sets the overlaps: shadow, housing and controls first, then plates and
    // vessels over the top face.
    lab::DrawShadow(p, QRectF(kLeft - 20, kBottom - 14, kRight - kLeft + 40, 26));
    DrawBody(p, m);
    DrawControls(p, m);
    if (m.positions == 1) {
        // A single vessel sits at the canvas centre, 240. A two-position model puts smaller plates
        // and vessels at 160 and 320.
        const double plateWidth = m.plate == Plate::Ceramic ? 250 : 210;
        DrawPlate(p, m, 240, plateWidth);
        DrawBeakerOn(p, m, 240, 118);
    } else {
        for (const double x : {160.0, 320.0}) {
            DrawPlate(p, m, x, 130);
            DrawBeakerOn(p, m, x, 92);
        }
    }
    return image;
}
