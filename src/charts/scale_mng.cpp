/*
 * Turns the two corners of a finished rubber-band drag into new scale limits through the plot map.
 */
#include "charts/scale_mng.h"

#include <algorithm>
#include <cstdlib>

#include "charts/crv_geometry.h"
#include "charts/crv_scale.h"

namespace quorvel {

bool ZoomToDrag(CCrvScale& scale, const CPlotMap& map, CPixel start, CPixel end) {
    if (std::abs(start.x - end.x) <= CScaleMng::ZoomMinDrag) return false;
    if (start.y != end.y) {
        const double y1 = map.YFromPixel(start.y), y2 = map.YFromPixel(end.y);
        // Pixel y grows downward, so the two values are ordered before SetYRange.
        scale.SetYRange(std::min(y1, y2), std::max(y1, y2));
    }
    const double x1 = map.XFromPixel(start.x), x2 = map.XFromPixel(end.x);
    scale.SetXRange(std::min(x1, x2), std::max(x1, x2));
    return true;
}

}  // namespace quorvel
