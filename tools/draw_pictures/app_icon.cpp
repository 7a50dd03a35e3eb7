/*
 * Renders the desktop icon by scaling a fixed 256-unit design to the requested pixel size. It then
 * paints, back to front, the rounded tile, the hot plate with its knob, and a stirred beaker with
 * a stir bar over a translucent white backdrop.
 */
#include "app_icon.h"

#include <QPainter>
#include <QPainterPath>

#include "lab_parts.h"

namespace {

constexpr double kDesign = 256.0;

void DrawTile(QPainter& p) {
    const QRectF tile(8, 8, 240, 240);
    p.setPen(Qt::NoPen);
    p.setBrush(lab::Vertical(tile, QColor(0x42, 0xA6, 0xBE), QColor(0x24, 0x4C, 0x84)));
    p.drawRoundedRect(tile, 44, 44);
}

void DrawPlate(QPainter& p) {
    const QRectF body(40, 178, 176, 44);
    p.setBrush(lab::Vertical(body, QColor(245, 247, 250), QColor(196, 204, 214)));
    p.drawRoundedRect(body, 12, 12);
    p.setBrush(QColor(232, 96, 60));  // the heated plate
    p.drawRoundedRect(QRectF(58, 170, 140, 12), 5, 5);
    lab::DrawKnob(p, QPointF(190, 200), 11, 40, QColor(0x24, 0x4C, 0x84));
}

}  // namespace

QImage DrawAppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Converts design units to pixels, so a 16-pixel icon uses 16/256 = 0.0625 and every shape
    // below shrinks with it.
    p.scale(size / kDesign, size / kDesign);
    DrawTile(p);
    DrawPlate(p);
    lab::CBeakerLook look;
    look.vortex = true;
    look.stirBar = true;
    look.liquid = QColor(120, 200, 240);
    const QRectF beaker(78, 56, 100, 114);
    p.setBrush(QColor(255, 255, 255, 90));  // the glass stands out of the tile
    p.setPen(Qt::NoPen);
    p.drawRect(beaker.adjusted(0, 0, 0, -4));
    lab::DrawBeaker(p, beaker, 0.72, look);
    return image;
}
