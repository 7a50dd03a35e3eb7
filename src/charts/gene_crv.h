#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "charts/line_info.h"
#include "charts/my_crv_dlg.h"
#include "charts/scale_mng.h"
#include "widgets/wheel_notches.h"

namespace quorvel {

// The curve view the panels use: lines of points that grow the ranges as they arrive,
// a rubber-band zoom, the wheel on the y maximum and the axis dialog on a double-click.
class CGeneCrv : public CMyCrvDlg {
public:
    // Results of the line operations.
    enum : int {
        kDone = 0,
        kSameCount = 1,  // SetLineCount with the count the view has
        kNoLines = -1,
        kNoMemory = -2,  // SetLineCount: the lines could not be made
        kIndexBelowZero = -3,
        kIndexBeyond = -4,
    };
    static constexpr int kMaxLines = 64;

    explicit CGeneCrv(QWidget* parent = nullptr);

    // Deletes every line and makes count fresh ones.
    int SetLineCount(int count, bool redraw);
    int LineCount() const { return static_cast<int>(lines_.size()); }
    int SetLineVisible(int index, bool visible, bool redraw);
    // Appends a sample with x = the line's point count + 1, growing the ranges to it.
    int AddSample(int index, double y, bool redraw);
    // Appends count empty sample positions: the line breaks there (time without samples).
    int AddGap(int index, size_t count, bool redraw);
    // Appends (x, y); growY lifts the y range in rounded steps; the x range is fitted to
    // the visible lines.
    int AddPoint(int index, double x, double y, bool growY, bool redraw);
    int ClearLine(int index, bool redraw);
    int ClearAllLines(bool redraw);
    int DeleteAllLines(bool redraw);

    // The line at index, or null.
    const CLineInfo* Line(int index) const;
    CLineInfo* Line(int index);
    // Colour (ARGB) and pen width of a line; false for a bad index.
    bool SetLineStyle(int index, uint32_t color, int width);
    // Bytes the view holds for its points.
    size_t PointBytes() const;
    const CScaleMng& Drag() const { return drag_; }

protected:
    void DrawCurves(QPainter& painter, const CPlotMap& map) override;
    bool OverlayShown() const override { return drag_.dragActive && !drag_.firstMove; }
    void DrawOverlay(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int CheckIndex(int index) const;
    void FitXToLines();
    // Widens the x range to a line of count samples.
    void GrowXToCount(size_t count);
    QRect BandRect(const CPixel& end) const;
    void RepaintBand(const QRect& band);
    void EditAxes();

    std::vector<std::unique_ptr<CLineInfo>> lines_;
    CScaleMng drag_;
    CWheelNotches wheel_;
};

}  // namespace quorvel
