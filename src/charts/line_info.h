#pragma once

#include <cstdint>

#include "charts/crv_points.h"

namespace quorvel {

// One curve of a view: whether and how it is drawn, and its points.
class CLineInfo {
public:
    virtual ~CLineInfo() = default;

    virtual bool IsEmpty() const { return Points.Empty(); }
    // The points go; colour, width and visibility stay.
    virtual void ClearPoints() { Points.Clear(); }

    bool Visible = true;
    int Width = 2;                // pen width in pixels
    uint32_t Color = 0xFF000000;  // ARGB
    CCrvPoints Points;
};

}  // namespace quorvel
