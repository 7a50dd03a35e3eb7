#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>

class QWidget;

namespace quorvel {

// An off-screen image of a widget's client size: the widget draws into it completely and
// then copies it to the screen in one go. Transparent at the start, so a control that
// paints no background shows its parent through.
class COffscreenImage {
public:
    explicit COffscreenImage(const QWidget* widget);

    // A painter with anti-aliasing on (shapes and text).
    QPainter& Painter() { return painter_; }
    // Ends the drawing and copies the image to the widget, or only the part inside region.
    void CopyTo(QWidget* widget);
    void CopyTo(QWidget* widget, const QRegion& region);

private:
    QImage image_;
    QPainter painter_;
};

}  // namespace quorvel
