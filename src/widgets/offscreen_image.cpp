/*
 * Gives a widget a transparent off-screen image at its device pixel ratio to draw into, then
 * paints that image onto the widget in one call, either whole or clipped to a region.
 */
#include "widgets/offscreen_image.h"

#include <QWidget>

namespace quorvel {

namespace {

QImage MakeImage(const QWidget* widget) {
    const qreal ratio = widget->devicePixelRatioF();
    // The image is sized in device pixels: a 100×40 widget at ratio 2 gets a 200×80 image that
    // still draws as 100×40.
    QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

COffscreenImage::COffscreenImage(const QWidget* widget)
    : image_(MakeImage(widget)), painter_(&image_) {
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
}

void COffscreenImage::CopyTo(QWidget* widget) {
    CopyTo(widget, QRegion(widget->rect()));
}

void COffscreenImage::CopyTo(QWidget* widget, const QRegion& region) {
    // The image's painter is ended before the image is read. A second CopyTo finds it already
    // ended.
    if (painter_.isActive()) painter_.end();
    QPainter screen(widget);
    screen.setClipRegion(region);
    screen.drawImage(QPoint(0, 0), image_);
}

}  // namespace quorvel
