#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

// Parts shared by the instrument pictures, drawn with anti-aliasing on a 480 x 360 canvas.
namespace lab {

// A soft shadow under an object standing on the ground.
void DrawShadow(QPainter& p, const QRectF& ellipse);

// A glass beaker: rim at the top, flat bottom; liquid up to fillLevel (0..1 of its height).
struct CBeakerLook {
    bool vortex = false;   // stirred: the surface dips in the middle
    bool stirBar = false;  // a stir bar lies on the bottom
    bool bubbles = false;  // heated without stirring
    QColor liquid = QColor(64, 150, 220);
};
void DrawBeaker(QPainter& p, const QRectF& body, double fillLevel, const CBeakerLook& look);

// A conical flask with a narrow neck, in the same manner as the beaker.
void DrawFlask(QPainter& p, const QRectF& body, double fillLevel, const CBeakerLook& look);

// A round control knob with a pointer at the given angle (degrees, 0 = up).
void DrawKnob(QPainter& p, const QPointF& center, double radius, double angle, QColor cap);

// A dark display window showing digits as seven-segment figures in color.
void DrawDisplay(QPainter& p, const QRectF& window, const QString& digits, QColor color);

// A small clock face (timer) in color.
void DrawClock(QPainter& p, const QPointF& center, double radius, QColor color);

// A rounded push key with a coloured light.
void DrawKey(QPainter& p, const QRectF& key, QColor light);

// Vertical gradient helper.
QLinearGradient Vertical(const QRectF& r, QColor top, QColor bottom);

}  // namespace lab
