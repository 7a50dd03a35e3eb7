/*
 * Paints the check box strip and the message box icons into transparent, antialiased ARGB images.
 * The strip gets one 24-pixel frame per state, placed by multiplying the state's index by kFrame.
 * Each tip icon is a shaded disc, coloured by the icon's position in the enum, with a white glyph
 * drawn over it.
 */
#include "symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "lab_parts.h"

namespace {

constexpr int kFrame = 24;

void DrawCheckFrame(QPainter& p, int index, bool checked, bool readOnly) {
    // The 2.5 inset keeps the 1.2 pen inside its frame. For example, index 2 gives a box from x
    // 50.5 that is 19 wide.
    const QRectF box(index * kFrame + 2.5, 2.5, kFrame - 5, kFrame - 5);
    const QColor border = readOnly ? QColor(196, 200, 206) : QColor(140, 150, 165);
    const QColor fill = readOnly ? QColor(158, 170, 182) : QColor(46, 128, 204);
    // A checked box is edged with its own fill, darkened, so the edge matches the filled face.
    p.setPen(QPen(checked ? fill.darker(115) : border, 1.2));
    p.setBrush(checked ? QBrush(fill) : QBrush(readOnly ? QColor(240, 241, 243) : Qt::white));
    p.drawRoundedRect(box, 4, 4);
    // An unchecked box stops here, with no tick.
    if (!checked) return;
    QPainterPath tick;
    // The tick starts at the left middle, drops to the lower left, then rises to the upper right.
    tick.moveTo(box.left() + 4.5, box.center().y() + 0.5);
    tick.lineTo(box.left() + 8, box.bottom() - 5);
    tick.lineTo(box.right() - 4, box.top() + 5);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void DrawDisc(QPainter& p, QColor color) {
    // The gradient is centred above and left of the disc centre (32, 32), so that side reads as
    // lit.
    QRadialGradient g(QPointF(26, 22), 40);
    g.setColorAt(0, color.lighter(125));
    g.setColorAt(1, color.darker(110));
    p.setPen(Qt::NoPen);
    // The translucent disc 1.5 pixels lower is drawn first. The coloured disc then hides all of it
    // except the bottom edge, which shows as a shadow.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(32, 33.5), 28, 28);
    p.setBrush(g);
    p.drawEllipse(QPointF(32, 32), 28, 28);
}

void DrawGlyph(QPainter& p, TipIcon icon) {
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Each of the three enumerators has a case. Every glyph reuses the 6-wide round white pen set
    // above.
    switch (icon) {
        case TipIcon::Notice:
            p.drawLine(QPointF(32, 29), QPointF(32, 45));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(32, 19), 4, 4);
            break;
        case TipIcon::Query: {
            QPainterPath hook;
            hook.moveTo(23.5, 24);
            hook.cubicTo(23.5, 12, 40.5, 12, 40.5, 23);
            hook.cubicTo(40.5, 30, 32, 30, 32, 38);
            p.drawPath(hook);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(32, 47), 4, 4);
            break;
        }
        case TipIcon::Error:
            p.drawLine(QPointF(22, 22), QPointF(42, 42));
            p.drawLine(QPointF(42, 22), QPointF(22, 42));
            break;
    }
}

}  // namespace

QImage DrawCheckBoxStrip() {
    QImage strip(4 * kFrame, kFrame, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    DrawCheckFrame(p, 0, false, false);
    DrawCheckFrame(p, 1, true, false);
    DrawCheckFrame(p, 2, false, true);
    DrawCheckFrame(p, 3, true, true);
    return strip;
}

QImage DrawTipIcon(TipIcon icon) {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The colours are indexed in enum order: Notice, Query, Error. Every enumerator needs its
    // entry here, in the same place.
    const QColor colors[] = {QColor(47, 128, 237), QColor(242, 153, 38), QColor(224, 62, 62)};
    DrawDisc(p, colors[static_cast<int>(icon)]);
    DrawGlyph(p, icon);
    return image;
}
