#pragma once

#include <QRect>

#include "charts/crv_ft_set.h"
#include "charts/crv_geometry.h"
#include "charts/crv_look.h"

class QPainter;

namespace quorvel {

// The plot rectangle of a client area with the look's margins.
CPlotBox PlotBoxOf(const CCrvLook& look, int width, int height);
QRect ToRect(const CPlotBox& box);

// Draws what a view shows besides its curves: margins, plot fill, frame, grid, labels and
// axis titles, for a client area of size.
void DrawAxes(QPainter& painter, const CCrvScale& scale, const CCrvLook& look,
              const CCrvFtSet& fonts, QSize size);

}  // namespace quorvel
