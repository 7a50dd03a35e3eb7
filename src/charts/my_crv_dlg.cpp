#include "charts/my_crv_dlg.h"

#include <QPaintEvent>
#include <QPainter>

#include "charts/crv_axes_painter.h"

namespace quorvel {

CMyCrvDlg::CMyCrvDlg(QWidget* parent) : QWidget(parent) {
    // The view paints every pixel itself; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void CMyCrvDlg::SetLook(const CCrvLook& look) {
    look_ = look;
    pictureDirty_ = true;
    update();
}

void CMyCrvDlg::SetLabelFont(const QString& face, int height, int weight, int unit) {
    fonts_.label.SetFont(face, height, weight, unit);
    pictureDirty_ = true;
    update();
}

void CMyCrvDlg::SetTitleFont(const QString& face, int height, int weight, int unit) {
    fonts_.title.SetFont(face, height, weight, unit);
    pictureDirty_ = true;
    update();
}

void CMyCrvDlg::SetXDivisions(double n) {
    scale_.SetXDivisions(n);
}

void CMyCrvDlg::SetYDivisions(double n) {
    scale_.SetYDivisions(n);
}

void CMyCrvDlg::SetXMin(double v) {
    scale_.SetXMin(v);
}

void CMyCrvDlg::SetXMax(double v, bool redraw) {
    scale_.SetXMax(v);
    if (redraw) update();
}

void CMyCrvDlg::SetYMin(double v) {
    scale_.SetYMin(v);
}

void CMyCrvDlg::SetYMax(double v, bool redraw) {
    scale_.SetYMax(v);
    if (redraw) update();
}

CPlotBox CMyCrvDlg::PlotRect() const {
    return PlotBoxOf(look_, width(), height());
}

void CMyCrvDlg::CurvesChanged(bool redraw) {
    pictureDirty_ = true;
    if (redraw) update();
}

void CMyCrvDlg::RedrawAll() {
    pictureDirty_ = true;
    update();
}

const QImage& CMyCrvDlg::Picture() {
    UpdatePicture();
    return picture_;
}

QImage CMyCrvDlg::RenderAt(qreal ratio) {
    QImage image(size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    DrawAll(painter, QRegion(rect()));
    return image;
}

void CMyCrvDlg::DrawAll(QPainter& painter, const QRegion& region) {
    painter.setClipRegion(region);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawAxes(painter, scale_, look_, fonts_, size());
    const QRegion plot = region.intersected(ToRect(PlotRect()));
    if (plot.isEmpty()) return;
    painter.setClipRegion(plot);
    DrawCurves(painter, Map());
}

void CMyCrvDlg::UpdatePicture() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    const bool resized = picture_.size() != pixels || picture_.devicePixelRatio() != ratio;
    if (!pictureDirty_ && !resized && pictureScale_ == scale_) return;
    if (resized) {
        // Opaque, so copying it to the screen is a plain copy rather than a blend.
        picture_ = QImage(pixels, QImage::Format_RGB32);
        picture_.setDevicePixelRatio(ratio);
    }
    QPainter painter(&picture_);
    DrawAll(painter, QRegion(rect()));
    pictureScale_ = scale_;
    pictureDirty_ = false;
}

void CMyCrvDlg::paintEvent(QPaintEvent* event) {
    QPainter screen(this);
    if (!OverlayShown()) {
        // Qt's backing store is already an off-screen image: drawing into it directly
        // saves copying a picture of our own, which at ratio 2 is the dearest step.
        DrawAll(screen, event->region());
        return;
    }
    // While something is drawn over the view, its moves repaint small parts from the
    // finished picture and never draw the curves again.
    UpdatePicture();
    const qreal r = picture_.devicePixelRatio();
    for (const QRect& part : event->region()) {
        screen.drawImage(part, picture_,
                         QRectF(part.x() * r, part.y() * r, part.width() * r, part.height() * r));
    }
    screen.setClipping(false);
    DrawOverlay(screen);
}

}  // namespace quorvel
