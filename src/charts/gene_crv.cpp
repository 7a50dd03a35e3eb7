/*
 * Implements the curve view used by the panels. Lines are held by unique_ptr and filled through
 * AddSample, AddGap or AddPoint. Each of these first grows the inherited scale, then calls
 * CurvesChanged so the base redraws. A left-button drag inside the plot is tracked in drag_, and
 * each move repaints only the band's outline; the release hands the two corner pixels to
 * ZoomToDrag. The base draws the band through OverlayShown and DrawOverlay. The wheel moves YMax
 * by whole notches, and a double-click opens the axis dialog.
 */
#include "charts/gene_crv.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>

#include "charts/axis_edit_dlg.h"
#include "charts/crv_axes_painter.h"
#include "charts/crv_line_painter.h"

namespace quorvel {

namespace {

constexpr QRgb kBandColor = qRgb(0x31, 0x24, 0x1B);

// Truncates each coordinate toward zero, so 12.7 becomes pixel 12.
CPixel ToPixel(const QPointF& p) {
    return {static_cast<int>(p.x()), static_cast<int>(p.y())};
}

}  // namespace

CGeneCrv::CGeneCrv(QWidget* parent) : CMyCrvDlg(parent) {
    setCursor(Qt::ArrowCursor);
}

// A count below 1 changes nothing. A count equal to the current one keeps the existing lines with
// their points and style.
int CGeneCrv::SetLineCount(int count, bool redraw) {
    if (count < 1) return kNoLines;
    if (count == LineCount()) return kSameCount;
    lines_.clear();
    // Runs before the cap check, so the emptied view is redrawn even when kNoMemory follows.
    CurvesChanged(redraw);
    // A count no view needs is taken for a failed creation: the view keeps no lines.
    if (count > kMaxLines) return kNoMemory;
    for (int i = 0; i < count; ++i)
        lines_.push_back(std::make_unique<CLineInfo>());
    return kDone;
}

// The empty check comes first, so index -1 on a view with no lines gives kNoLines rather than
// kIndexBelowZero.
int CGeneCrv::CheckIndex(int index) const {
    if (lines_.empty()) return kNoLines;
    if (index < 0) return kIndexBelowZero;
    if (index >= LineCount()) return kIndexBeyond;
    return kDone;
}

// Null for any index CheckIndex rejects, so callers need not check the range first.
const CLineInfo* CGeneCrv::Line(int index) const {
    return CheckIndex(index) == kDone ? lines_[static_cast<size_t>(index)].get() : nullptr;
}

CLineInfo* CGeneCrv::Line(int index) {
    return CheckIndex(index) == kDone ? lines_[static_cast<size_t>(index)].get() : nullptr;
}

// Width 0 becomes 1 and 100 becomes 64. It always redraws, unlike the operations that take a
// redraw flag.
bool CGeneCrv::SetLineStyle(int index, uint32_t color, int width) {
    CLineInfo* line = Line(index);
    if (line == nullptr) return false;
    line->Color = color;
    line->Width = std::clamp(width, 1, 64);
    CurvesChanged(true);
    return true;
}

int CGeneCrv::SetLineVisible(int index, bool visible, bool redraw) {
    if (const int code = CheckIndex(index); code != kDone) return code;
    Line(index)->Visible = visible;
    CurvesChanged(redraw);
    return kDone;
}

// The x of a sample comes from its position, so x only has to grow to the new point count. For
// example, an 11th point while XMax is 10 sets XMax to 11, and SetXMax then rounds it.
int CGeneCrv::AddSample(int index, double y, bool redraw) {
    if (const int code = CheckIndex(index); code != kDone) return code;
    CCrvPoints& points = Line(index)->Points;
    points.AppendSample(y);
    EditScale().GrowYForSample(y);
    GrowXToCount(points.Count());
    CurvesChanged(redraw);
    return kDone;
}

// Gap positions widen x like samples do, but y is left alone.
int CGeneCrv::AddGap(int index, size_t count, bool redraw) {
    if (const int code = CheckIndex(index); code != kDone) return code;
    CCrvPoints& points = Line(index)->Points;
    points.AppendGap(count);
    GrowXToCount(points.Count());
    CurvesChanged(redraw);
    return kDone;
}

// Only ever widens: a count at or below XMax leaves the range as it is, so clearing a line never
// shrinks it.
void CGeneCrv::GrowXToCount(size_t count) {
    CCrvScale& scale = EditScale();
    if (static_cast<double>(count) > scale.XMax) scale.SetXMax(static_cast<double>(count));
}

// Unlike AddSample, every point refits x to all visible lines, so an x zoom made by the user is
// replaced and the range can narrow after lines are cleared or hidden.
int CGeneCrv::AddPoint(int index, double x, double y, bool growY, bool redraw) {
    if (const int code = CheckIndex(index); code != kDone) return code;
    Line(index)->Points.Append(x, y);
    if (growY) EditScale().GrowYRounded(y);
    FitXToLines();
    CurvesChanged(redraw);
    return kDone;
}

// Takes the union of XRange over the visible non-empty lines. first is cleared only by a visible
// line, so hidden lines are skipped. If the first visible line is empty, it adds 0..1, and a later
// line at 5..8 then gives 0..8. With nothing taken, the x range stays as it was.
void CGeneCrv::FitXToLines() {
    bool any = false, first = true;
    double low = 0, high = 0;
    // The first call sets the bounds outright; later calls only widen them.
    const auto take = [&](double a, double b) {
        low = any ? std::min(low, a) : a;
        high = any ? std::max(high, b) : b;
        any = true;
    };
    for (const auto& line : lines_) {
        if (!line->Visible) continue;
        if (!line->IsEmpty()) {
            take(line->Points.XRange().min, line->Points.XRange().max);
        } else if (first) {
            take(0, 1);  // an empty first line still shows the start of the axis
        }
        first = false;
    }
    // SetXRange rounds the high end with RoundXMax, so XMax need not equal the largest x.
    if (any) EditScale().SetXRange(low, high);
}

int CGeneCrv::ClearLine(int index, bool redraw) {
    if (const int code = CheckIndex(index); code != kDone) return code;
    Line(index)->ClearPoints();
    CurvesChanged(redraw);
    return kDone;
}

// Keeps the lines and their style, unlike DeleteAllLines. Neither resets the scale, so the ranges
// stay as they grew.
int CGeneCrv::ClearAllLines(bool redraw) {
    if (lines_.empty()) return kNoLines;
    for (const auto& line : lines_)
        line->ClearPoints();
    CurvesChanged(redraw);
    return kDone;
}

int CGeneCrv::DeleteAllLines(bool redraw) {
    if (lines_.empty()) return kNoLines;
    lines_.clear();
    CurvesChanged(redraw);
    return kDone;
}

// Counts only what CCrvPoints reports for its points, not the line objects.
size_t CGeneCrv::PointBytes() const {
    size_t bytes = 0;
    for (const auto& line : lines_)
        bytes += line->Points.MemoryBytes();
    return bytes;
}

void CGeneCrv::DrawCurves(QPainter& painter, const CPlotMap& map) {
    const CPlotBox box = PlotRect();
    for (const auto& line : lines_)
        DrawLine(painter, *line, map, box.left, box.right);
}

// normalized() swaps the corners, so a drag up or to the left still gives a positive width and
// height.
QRect CGeneCrv::BandRect(const CPixel& end) const {
    return QRect(QPoint(drag_.start.x, drag_.start.y), QPoint(end.x, end.y)).normalized();
}

// Antialiasing off and a zero-width pen keep the outline on whole pixels, inside the ring that
// RepaintBand updates.
void CGeneCrv::DrawOverlay(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(kBandColor), 0));
    painter.setBrush(Qt::NoBrush);
    // Through both corners: a stroked rectangle is one pixel wider than its size.
    painter.drawRect(BandRect(drag_.end).adjusted(0, 0, -1, -1));
}

void CGeneCrv::RepaintBand(const QRect& band) {
    // Only the outline: the picture under it is copied again, the curves are not drawn.
    const QRect outer = band.adjusted(-1, -1, 1, 1);
    // A band two pixels or less across has an empty inner rectangle, so the whole outer one is
    // updated.
    const QRect inner = band.adjusted(1, 1, -1, -1);
    update(inner.isEmpty() ? QRegion(outer) : QRegion(outer).subtracted(QRegion(inner)));
}

// A press outside the plot, or with another button, starts no drag. A click without any move
// leaves firstMove true, so it shows no band and zooms nothing.
void CGeneCrv::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const CPixel at = ToPixel(event->position());
    if (!ToRect(PlotRect()).contains(at.x, at.y)) return;
    drag_.dragActive = true;
    drag_.firstMove = true;
    // Qt keeps sending the mouse to the widget the press went to until the release.
    drag_.start = drag_.previousEnd = drag_.end = at;
}

void CGeneCrv::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.dragActive || !(event->buttons() & Qt::LeftButton)) return;
    const QRect plot = ToRect(PlotRect());
    const CPixel at = ToPixel(event->position());
    // Clamping keeps the band inside the plot even when the mouse leaves it.
    const CPixel end{std::clamp(at.x, plot.left(), plot.right()),
                     std::clamp(at.y, plot.top(), plot.bottom())};
    // The old band's ring is repainted first to erase it. On the first move nothing has been drawn
    // yet.
    if (!drag_.firstMove) RepaintBand(BandRect(drag_.end));
    drag_.previousEnd = drag_.end;
    drag_.end = end;
    drag_.firstMove = false;
    RepaintBand(BandRect(end));
}

void CGeneCrv::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !drag_.dragActive) return;
    // Cleared before the zoom, so the repaint that follows draws normally, without the overlay.
    // update() also erases the band when the drag was too short to zoom.
    drag_.dragActive = false;
    if (!drag_.firstMove) ZoomToDrag(EditScale(), Map(), drag_.start, drag_.end);
    update();
}

void CGeneCrv::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) EditAxes();
}

void CGeneCrv::wheelEvent(QWheelEvent* event) {
    // Accepted even when nothing changes, so the event is not passed on to the parent.
    event->accept();
    const int notches = wheel_.Add(event->angleDelta().y());
    if (notches == 0) return;
    const double top = Scale().WheelYMax(notches);
    // WheelYMax returns the current maximum when the wheel may not go further, and then nothing is
    // redrawn.
    if (top == Scale().YMax) return;
    SetYMax(top, true);
}

void CGeneCrv::EditAxes() {
    const CCrvScale& s = Scale();
    // Not a child of the view: a view destroyed while the dialog is open must not take the
    // dialog with it, and is not touched afterwards.
    const QPointer<CGeneCrv> self(this);
    CAxisEditDlg dialog;
    CAxisEditAbs& edit = dialog;
    edit.SetXMin(s.XMin);
    edit.SetXMax(s.XMax);
    edit.SetYMin(s.YMin);
    edit.SetYMax(s.YMax);
    // Reads back only when DoModal returns 1 and the view still exists.
    if (edit.DoModal() != 1 || self == nullptr) return;
    const bool any =
        edit.XMinChanged() || edit.XMaxChanged() || edit.YMinChanged() || edit.YMaxChanged();
    // Only the changed limits are applied, in the order x min, x max, y min, y max, through
    // setters that clamp and round. One update follows for all of them.
    if (edit.XMinChanged()) SetXMin(edit.GetXMin());
    if (edit.XMaxChanged()) SetXMax(edit.GetXMax(), false);
    if (edit.YMinChanged()) SetYMin(edit.GetYMin());
    if (edit.YMaxChanged()) SetYMax(edit.GetYMax(), false);
    if (any) update();
}

}  // namespace quorvel
