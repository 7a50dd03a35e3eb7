#include "charts/crv_line_painter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "charts/crv_geometry.h"
#include "charts/line_info.h"

namespace quorvel {

namespace {

// Finds, for a line whose x is index + 1, the first point at or right of a pixel column.
class CColumnIndex {
public:
    CColumnIndex(const CPlotMap& map, size_t count) : map_(map), count_(count) {}

    size_t FirstAtOrAfter(int column) const {
        const double guess = std::ceil(map_.XFromPixel(column) - 1);
        size_t i = guess <= 0 ? 0 : guess >= count_ ? count_ : static_cast<size_t>(guess);
        // The guess is off by a rounding at most; the truncating conversion decides.
        while (i > 0 && Column(i - 1) >= column)
            --i;
        while (i < count_ && Column(i) < column)
            ++i;
        return i;
    }
    int Column(size_t i) const { return map_.XToPixel(static_cast<double>(i + 1)); }

private:
    const CPlotMap& map_;
    size_t count_;
};

void DrawColumns(QPainter& painter, const CCrvPoints& points, const CPlotMap& map, int first,
                 int last, int width) {
    const CColumnIndex index(map, points.Count());
    const QColor color = painter.pen().color();
    // A pen of this width centred on the points covers these pixels around them; spans of
    // whole pixels in one colour are filled directly by the raster engine.
    const int before = width / 2;
    size_t a = index.FirstAtOrAfter(first);
    // NaN: no point before the column to join to (the start, or an empty position).
    double lastY = a > 0 ? points.Y(a - 1) : std::nan("");
    for (int c = first; c <= last && a < points.Count(); ++c) {
        const size_t b = index.FirstAtOrAfter(c + 1);
        if (b == a) continue;
        CCrvPoints::CRange r = points.YRange(a, b);
        if (!std::isnan(points.Y(a))) r = {std::min(r.min, lastY), std::max(r.max, lastY)};
        if (r.min <= r.max) {
            const int top = map.YToPixel(r.max), bottom = map.YToPixel(r.min);
            painter.fillRect(QRect(c - before, top - before, width, bottom - top + width), color);
        }
        lastY = points.Y(b - 1);
        a = b;
    }
}

void DrawSmooth(QPainter& painter, const CCrvPoints& points, const CPlotMap& map, int first,
                int last) {
    size_t a = 0, b = points.Count();
    if (points.ImplicitX() && map.PxPerXUnit() > 0) {
        // Only the points on screen, and one beyond each edge for the curve's ends.
        const CColumnIndex index(map, points.Count());
        a = index.FirstAtOrAfter(first);
        a = a > 0 ? a - 1 : 0;
        b = std::min(points.Count(), index.FirstAtOrAfter(last + 1) + 1);
    }
    if (b < a + 2) return;
    std::vector<QPointF> pixels;
    pixels.reserve(b - a);
    // Points far outside the plot are pulled in to where the raster engine still works;
    // that only bends segments which leave the plot steeply.
    const auto bounded = [](double v) {
        return std::isnan(v) ? 0.0 : std::clamp(v, -16384.0, 16384.0);
    };
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Each stretch between empty positions is a curve of its own; a lone point a dot.
    const auto drawStretch = [&painter, &pixels] {
        if (pixels.size() == 1) painter.drawPoint(pixels[0]);
        if (pixels.size() > 1) painter.drawPath(CardinalSpline(pixels));
        pixels.clear();
    };
    for (size_t i = a; i < b; ++i) {
        const double y = points.Y(i);
        if (std::isnan(y)) {
            drawStretch();
            continue;
        }
        pixels.emplace_back(bounded(map.XToPixelF(points.X(i))), bounded(map.YToPixelF(y)));
    }
    drawStretch();
}

}  // namespace

QPainterPath CardinalSpline(const std::vector<QPointF>& p) {
    QPainterPath path;
    if (p.empty()) return path;
    path.moveTo(p[0]);
    constexpr double kTension = 0.5;
    const size_t n = p.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const QPointF before = p[i > 0 ? i - 1 : 0];
        const QPointF after = p[i + 2 < n ? i + 2 : n - 1];
        const QPointF c1 = p[i] + (p[i + 1] - before) * (kTension / 3);
        const QPointF c2 = p[i + 1] - (after - p[i]) * (kTension / 3);
        path.cubicTo(c1, c2, p[i + 1]);
    }
    return path;
}

void DrawLine(QPainter& painter, const CLineInfo& line, const CPlotMap& map, int firstColumn,
              int lastColumn) {
    const CCrvPoints& points = line.Points;
    if (!line.Visible || points.Count() < 2) return;
    QPen pen(QColor::fromRgba(line.Color), line.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double k = map.PxPerXUnit();
    if (points.ImplicitX() && k > 0 && k <= 1) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        DrawColumns(painter, points, map, firstColumn, lastColumn, line.Width);
    } else {
        DrawSmooth(painter, points, map, firstColumn, lastColumn);
    }
}

}  // namespace quorvel
