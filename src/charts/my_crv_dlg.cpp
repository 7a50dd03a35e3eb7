#include "charts/my_crv_dlg.h"

#include <QPaintEvent>
#include <QPainter>
#include <cstring>

#include "charts/crv_axes_painter.h"

namespace quorvel {

CMyCrvDlg::CMyCrvDlg(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the picture; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void CMyCrvDlg::SetLook(const CCrvLook& look) {
    look_ = look;
    axesDirty_ = true;
    update();
}

void CMyCrvDlg::SetLabelFont(const QString& face, int height, int weight, int unit) {
    fonts_.label.SetFont(face, height, weight, unit);
    axesDirty_ = true;
    update();
}

void CMyCrvDlg::SetTitleFont(const QString& face, int height, int weight, int unit) {
    fonts_.title.SetFont(face, height, weight, unit);
    axesDirty_ = true;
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
    curvesDirty_ = true;
    if (redraw) update();
}

void CMyCrvDlg::RedrawAll() {
    axesDirty_ = true;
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
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawAxes(painter, scale_, look_, fonts_, size());
    DrawCurvesClipped(painter, QRegion(rect()));
    return image;
}

void CMyCrvDlg::RenderAxes() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (axes_.size() != pixels || axes_.devicePixelRatio() != ratio) {
        // Opaque, so copying it to the screen is a plain copy rather than a blend.
        axes_ = QImage(pixels, QImage::Format_RGB32);
        axes_.setDevicePixelRatio(ratio);
    }
    QPainter painter(&axes_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawAxes(painter, scale_, look_, fonts_, size());
    axesScale_ = scale_;
    axesDirty_ = false;
}

bool CMyCrvDlg::UpdateAxes() {
    const bool resized = axes_.size() != size() * devicePixelRatioF() ||
                         axes_.devicePixelRatio() != devicePixelRatioF();
    if (!axesDirty_ && !resized && axesScale_ == scale_) return false;
    RenderAxes();
    return true;
}

void CMyCrvDlg::UpdatePicture() {
    if (UpdateAxes()) curvesDirty_ = true;
    if (!curvesDirty_ || axes_.isNull()) return;
    if (picture_.size() != axes_.size()) picture_ = QImage(axes_.size(), axes_.format());
    picture_.setDevicePixelRatio(axes_.devicePixelRatio());
    std::memcpy(picture_.bits(), axes_.constBits(), static_cast<size_t>(axes_.sizeInBytes()));
    QPainter painter(&picture_);
    DrawCurvesClipped(painter, QRegion(rect()));
    curvesDirty_ = false;
}

void CMyCrvDlg::DrawCurvesClipped(QPainter& painter, const QRegion& region) {
    const QRegion plot = region.intersected(ToRect(PlotRect()));
    if (plot.isEmpty()) return;
    painter.setClipRegion(plot);
    DrawCurves(painter, Map());
}

// Copies parts of an image of the widget's size to the same places on the screen.
void CMyCrvDlg::CopyParts(QPainter& screen, const QImage& image, const QRegion& region) {
    const qreal r = image.devicePixelRatio();
    for (const QRect& part : region) {
        screen.drawImage(part, image,
                         QRectF(part.x() * r, part.y() * r, part.width() * r, part.height() * r));
    }
}

void CMyCrvDlg::paintEvent(QPaintEvent* event) {
    QPainter screen(this);
    if (OverlayShown()) {
        // While something is drawn over the view, moves repaint small parts from the
        // finished picture and never draw the curves again.
        UpdatePicture();
        CopyParts(screen, picture_, event->region());
        DrawOverlay(screen);
        return;
    }
    // Otherwise the curves go straight onto the axes on the screen: one copy less.
    if (UpdateAxes()) curvesDirty_ = true;
    CopyParts(screen, axes_, event->region());
    DrawCurvesClipped(screen, event->region());
}

}  // namespace quorvel
