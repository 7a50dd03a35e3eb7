#pragma once

#include <QPainterPath>
#include <QPointF>
#include <vector>

class QPainter;

namespace quorvel {

class CLineInfo;
class CPlotMap;

// A cardinal spline with tension 0.5 through every point, as cubic Bezier segments.
QPainterPath CardinalSpline(const std::vector<QPointF>& points);

// Draws one curve in the pixel columns first .. last. Where its samples are at least as
// dense as the columns, each column gets the vertical span from its lowest to its highest
// point, joined to the column before: the pixels a curve through every point covers,
// found from the block summaries. Otherwise a smooth curve through every visible point.
// Nothing joins the points on either side of an empty position (a NaN y).
void DrawLine(QPainter& painter, const CLineInfo& line, const CPlotMap& map, int firstColumn,
              int lastColumn);

}  // namespace quorvel
