#pragma once

namespace quorvel {

class CPlotMap;
struct CCrvScale;

// A pixel position of the view.
struct CPixel {
    int x = 0, y = 0;
    bool operator==(const CPixel&) const = default;
};

// The state of a zoom drag: from the press inside the plot to the release.
struct CScaleMng {
    static constexpr int ZoomMinDrag = 60;  // horizontal pixels a drag needs to zoom

    bool dragActive = false;
    bool firstMove = false;
    CPixel start;
    CPixel previousEnd;
    CPixel end;
};

// Zooms to the rectangle between two pixels when it is wider than ZoomMinDrag. A drag
// less than one pixel high zooms only along x, since it names no y range. True when the
// scale changed.
bool ZoomToDrag(CCrvScale& scale, const CPlotMap& map, CPixel start, CPixel end);

}  // namespace quorvel
