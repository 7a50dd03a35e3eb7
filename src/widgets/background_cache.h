#pragma once

#include <QImage>
#include <QRegion>
#include <functional>

class QPainter;
class QWidget;

namespace quorvel {

// A window's background picture kept between paints. It is drawn again only when the
// window's size or pixel ratio changed or the owner marked it stale, and a paint copies
// only the part the paint event asks for, so a child's repaint costs a small copy.
class CBackgroundCache {
public:
    using Painter = std::function<void(QPainter&)>;

    // The next paint draws the picture again.
    void Invalidate() { valid_ = false; }
    bool Valid() const { return valid_; }

    // Copies region of the picture to widget, drawing the picture first with draw (on a
    // painter with anti-aliasing on) when it is stale.
    void Paint(QWidget* widget, const QRegion& region, const Painter& draw);

private:
    QImage image_;
    bool valid_ = false;
};

}  // namespace quorvel
