/*
 * Maps scale values to plot pixels and back, lists grid lines and axis labels, and formats label
 * text. CPlotMap is built once per scale and plot box and precomputes pixels per division and per
 * unit; the grid and label functions walk min + i * step along one axis and ask the map for each
 * pixel. A step that is zero, negative or not a number gives a factor of 0, an empty grid, and
 * labels stepped by a fixed 100.
 */
#include "charts/crv_geometry.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace quorvel {

namespace {

// Far outside any plot, yet safe to hold in an int and to add a plot offset to.
constexpr double kPixelBound = 1 << 24;
// Upper bound on the labels of one axis, whatever the division count.
constexpr int kMaxLabels = 1000;

double Factor(double pxPerDiv, double step) {
    const double f = pxPerDiv / step;
    return std::isfinite(f) && step > 0 ? f : 0.0;
}

// NaN goes to 0; the clamp keeps the int conversion defined, which then truncates toward zero.
int ToPixel(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -kPixelBound, kPixelBound));
}

// Lines at min + i * step for i = 1 .. divisions - 1, heavy every labelEvery divisions.
template <class ToPx>
std::vector<CGridLine> GridLines(double min, double max, double step, int divisions, int labelEvery,
                                 ToPx toPixel) {
    std::vector<CGridLine> lines;
    // Written as !(step > 0) so a NaN step is refused too.
    if (!(step > 0)) return lines;
    const int every = std::max(1, labelEvery);
    for (int i = 1; i < divisions; ++i) {
        const double v = min + i * step;
        // Stops at the first value not below max, so the upper limit gets no line.
        if (!(v < max)) break;
        const int pixel = toPixel(v);
        // With labelEvery 2, lines i = 2, 4, ... are heavy; a labelEvery of 0 or less counts as 1.
        const bool heavy = i % every == 0;
        // Lines closer than a pixel are one line.
        if (!lines.empty() && lines.back().pixel == pixel) {
            lines.back().heavy |= heavy;
            continue;
        }
        lines.push_back({pixel, heavy});
    }
    return lines;
}

// Values min, min + labelStep, ... up to max plus a tenth of a step.
template <class Text, class ToPx>
std::vector<CAxisLabel> Labels(double min, double max, double step, int divisions, int labelEvery,
                               Text text, ToPx toPixel) {
    double labelStep = labelEvery * step;
    if (!(labelStep > 0)) labelStep = 100;
    // Both limits are labelled: 5 divisions with a label every division give 6 labels, from min to
    // max.
    const int count = std::min(kMaxLabels, divisions / std::max(1, labelEvery) + 1);
    // The tenth of a step absorbs rounding in min + i * labelStep, so the label at max is not
    // lost.
    const double end = max + step / 10;
    std::vector<CAxisLabel> labels;
    for (int i = 0; i < count; ++i) {
        const double v = min + i * labelStep;
        if (!(v <= end)) break;
        labels.push_back({toPixel(v), text(v)});
    }
    return labels;
}

}  // namespace

// Division counts below 1 count as 1, keeping the per-division sizes finite.
CPlotMap::CPlotMap(const CCrvScale& scale, const CPlotBox& box)
    : xMin_(scale.XMin),
      yMin_(scale.YMin),
      box_(box),
      pxPerXDiv_(static_cast<double>(box.Width()) / std::max(1, scale.XDivCount)),
      pxPerYDiv_(static_cast<double>(box.Height()) / std::max(1, scale.YDivCount)),
      pxPerXUnit_(Factor(pxPerXDiv_, scale.XStep)),
      pxPerYUnit_(Factor(pxPerYDiv_, scale.YStep)) {}

double CPlotMap::XToPixelF(double x) const {
    return (x - xMin_) * pxPerXUnit_ + box_.left;
}

double CPlotMap::YToPixelF(double y) const {
    return box_.bottom - (y - yMin_) * pxPerYUnit_;
}

int CPlotMap::XToPixel(double x) const {
    return ToPixel(XToPixelF(x));
}

int CPlotMap::YToPixel(double y) const {
    return ToPixel(YToPixelF(y));
}

double CPlotMap::XFromPixel(int px) const {
    // The inverse of XToPixelF; with a factor of 0 there is no inverse and the result is 0.
    return pxPerXUnit_ == 0 ? 0 : (px - box_.left) / pxPerXUnit_ + xMin_;
}

double CPlotMap::YFromPixel(int py) const {
    return pxPerYUnit_ == 0 ? 0 : (box_.bottom - py) / pxPerYUnit_ + yMin_;
}

std::vector<CGridLine> XGridLines(const CCrvScale& s, const CPlotMap& map) {
    return GridLines(s.XMin, s.XMax, s.XStep, s.XDivCount, s.XLabelEvery,
                     [&](double v) { return map.XToPixel(v); });
}

std::vector<CGridLine> YGridLines(const CCrvScale& s, const CPlotMap& map) {
    return GridLines(s.YMin, s.YMax, s.YStep, s.YDivCount, s.YLabelEvery,
                     [&](double v) { return map.YToPixel(v); });
}

std::vector<CAxisLabel> XLabels(const CCrvScale& s, const CPlotMap& map) {
    const auto text = [&](double v) {
        return s.XLabelMode == 1 ? NumberLabel(v, s.XDecimals) : TimeLabel(v);
    };
    return Labels(s.XMin, s.XMax, s.XStep, s.XDivCount, s.XLabelEvery, text,
                  [&](double v) { return map.XToPixel(v); });
}

std::vector<CAxisLabel> YLabels(const CCrvScale& s, const CPlotMap& map) {
    const auto text = [&](double v) { return NumberLabel(v, s.YDecimals); };
    return Labels(s.YMin, s.YMax, s.YStep, s.YDivCount, s.YLabelEvery, text,
                  [&](double v) { return map.YToPixel(v); });
}

std::string NumberLabel(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 10), v);
    return text;
}

std::string TimeLabel(double seconds) {
    // Non-finite seconds become 0 and the clamp keeps the value within int64_t; 3725 seconds give
    // 01:02:05.
    const auto s =
        static_cast<int64_t>(std::isfinite(seconds) ? std::clamp(seconds, -1e15, 1e15) : 0.0);
    char text[64];
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64 ":%02" PRId64, s / 3600,
                  (s % 3600) / 60, s % 60);
    return text;
}

}  // namespace quorvel
