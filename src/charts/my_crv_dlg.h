#pragma once

#include <QImage>
#include <QWidget>

#include "charts/crv_ft_set.h"
#include "charts/crv_geometry.h"
#include "charts/crv_look.h"
#include "charts/crv_scale.h"

class QPainter;

namespace quorvel {

// The frame of a curve view: scale, grid, labels and margins, painted off-screen and
// kept: they are drawn again only when the scale, look, fonts or size changed. The curves
// are drawn over them at each paint; while an overlay is shown, the view keeps the
// finished picture too and repaints from it.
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

    // Draws axes and curves again at the next paint, as after a resize.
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
    // The curves must be drawn again at the next paint.
    void CurvesChanged(bool redraw);

    void paintEvent(QPaintEvent* event) override;

private:
    // Brings the axes, or the axes with the curves, up to date; true when redrawn.
    bool UpdateAxes();
    void UpdatePicture();
    void RenderAxes();
    void DrawCurvesClipped(QPainter& painter, const QRegion& region);
    static void CopyParts(QPainter& screen, const QImage& image, const QRegion& region);

    CCrvScale scale_;
    CCrvLook look_;
    CCrvFtSet fonts_;
    QImage axes_;          // margins, grid and labels
    QImage picture_;       // the axes with the curves over them
    CCrvScale axesScale_;  // the scale the axes were drawn for
    bool axesDirty_ = true;
    bool curvesDirty_ = true;
};

}  // namespace quorvel
