#pragma once

#include <QImage>
#include <QWidget>

#include "charts/crv_ft_set.h"
#include "charts/crv_geometry.h"
#include "charts/crv_look.h"
#include "charts/crv_scale.h"

class QPainter;

namespace quorvel {

// The frame of a curve view: scale, grid, labels and margins, with the curves a derived
// view draws over them. While an overlay is shown the view keeps the finished picture and
// repaints from it.
class CMyCrvDlg : public QWidget {
public:
    explicit CMyCrvDlg(QWidget* parent = nullptr);

    const CCrvScale& Scale() const { return scale_; }
    // For settings without an operation of their own (round step, floors, label modes).
    CCrvScale& EditScale() { return scale_; }
    const CCrvLook& Look() const { return look_; }
    void SetLook(const CCrvLook& look);
    const CCrvFtSet& Fonts() const { return fonts_; }
    // unit: CFontSet::kUnitPoints or pixels.
    void SetLabelFont(const QString& face, int height, int weight, int unit);
    void SetTitleFont(const QString& face, int height, int weight, int unit);

    void SetXDivisions(double n);
    void SetYDivisions(double n);
    void SetXMin(double v);
    void SetXMax(double v, bool redraw);
    void SetYMin(double v);
    void SetYMax(double v, bool redraw);
    double XFromPixel(int px) const { return Map().XFromPixel(px); }
    double YFromPixel(int py) const { return Map().YFromPixel(py); }

    CPlotBox PlotRect() const;
    CPlotMap Map() const { return CPlotMap(scale_, PlotRect()); }

    // Draws everything again at the next paint.
    void RedrawAll();

    // The picture as it is painted now (brought up to date first).
    const QImage& Picture();
    // The same picture drawn afresh at another device-pixel ratio.
    QImage RenderAt(qreal ratio);

protected:
    // Draws the curves onto the picture, clipped to the plot rectangle.
    virtual void DrawCurves(QPainter& /*painter*/, const CPlotMap& /*map*/) {}
    // Something drawn over the picture on the screen only (the zoom rectangle).
    virtual bool OverlayShown() const { return false; }
    virtual void DrawOverlay(QPainter& /*painter*/) {}
    // The curves changed; redraw paints them at once.
    void CurvesChanged(bool redraw);

    void paintEvent(QPaintEvent* event) override;

private:
    // Everything inside region: axes, labels, and the curves clipped to the plot.
    void DrawAll(QPainter& painter, const QRegion& region);
    void UpdatePicture();

    CCrvScale scale_;
    CCrvLook look_;
    CCrvFtSet fonts_;
    QImage picture_;          // kept for overlays and for whoever asks for the picture
    CCrvScale pictureScale_;  // the scale picture_ was drawn for
    bool pictureDirty_ = true;
};

}  // namespace quorvel
