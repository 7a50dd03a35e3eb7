#pragma once

#include <string>
#include <vector>

#include "charts/crv_scale.h"

namespace quorvel {

// The plot rectangle in client pixels: right and bottom are the far edges.
struct CPlotBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Values to pixels and back for one scale and plot rectangle. A zero or broken scale
// maps every value to the plot's edge and every pixel to 0.
class CPlotMap {
public:
    CPlotMap(const CCrvScale& scale, const CPlotBox& box);

    double PxPerXDiv() const { return pxPerXDiv_; }
    double PxPerYDiv() const { return pxPerYDiv_; }
    double PxPerXUnit() const { return pxPerXUnit_; }
    double PxPerYUnit() const { return pxPerYUnit_; }

    // Truncated toward zero, and kept within a range that any integer holds.
    int XToPixel(double x) const;
    int YToPixel(double y) const;
    // The same without truncation, for smooth curves.
    double XToPixelF(double x) const;
    double YToPixelF(double y) const;
    double XFromPixel(int px) const;
    double YFromPixel(int py) const;

private:
    double xMin_, yMin_;
    CPlotBox box_;
    double pxPerXDiv_, pxPerYDiv_, pxPerXUnit_, pxPerYUnit_;
};

// One grid line: its pixel and whether it is a heavy one.
struct CGridLine {
    int pixel;
    bool heavy;
};

// The grid lines inside the plot along one axis; the limits themselves get none.
std::vector<CGridLine> XGridLines(const CCrvScale& scale, const CPlotMap& map);
std::vector<CGridLine> YGridLines(const CCrvScale& scale, const CPlotMap& map);

// One axis label: the pixel it is centred on and its text.
struct CAxisLabel {
    int pixel;
    std::string text;
};

std::vector<CAxisLabel> XLabels(const CCrvScale& scale, const CPlotMap& map);
std::vector<CAxisLabel> YLabels(const CCrvScale& scale, const CPlotMap& map);

// "%.<decimals>f" of v, and seconds as hh:mm:ss.
std::string NumberLabel(double v, int decimals);
std::string TimeLabel(double seconds);

}  // namespace quorvel
