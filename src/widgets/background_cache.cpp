/*
 * Keeps an offscreen picture of a widget's background at device-pixel size and copies only the
 * requested region to the screen; the caller's painter redraws the picture only after a size or
 * ratio change or an invalidation.
 */
#include "widgets/background_cache.h"

#include <QPainter>
#include <QWidget>

namespace quorvel {

void CBackgroundCache::Paint(QWidget* widget, const QRegion& region, const Painter& draw) {
    const qreal ratio = widget->devicePixelRatioF();
    const QSize pixels = widget->size() * ratio;
    if (pixels.isEmpty()) return;
    if (image_.size() != pixels || image_.devicePixelRatio() != ratio) {
        image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
        valid_ = false;
    }
    if (!valid_) {
        image_.fill(Qt::transparent);
        QPainter painter(&image_);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        draw(painter);
        valid_ = true;
    }
    QPainter screen(widget);
    // Source mode replaces the widget's pixels with the picture's, transparent ones included,
    // instead of blending over them.
    screen.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& part : region) {
        // Region rectangles are in logical pixels and the picture is in device pixels, so at ratio
        // 1.5 a part at (10,20) sized 40x8 reads from (15,30) sized 60x12.
        const QRectF source(part.topLeft() * ratio, part.size() * ratio);
        screen.drawImage(QRectF(part), image_, source);
    }
}

}  // namespace quorvel
