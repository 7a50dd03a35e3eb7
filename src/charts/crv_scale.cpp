/*
 * Keeps the derived fields of CCrvScale in line with its limits and division counts. Each limit
 * setter refuses a non-finite value, clamps it to kLimit, stores it and recomputes the step; the x
 * setters also round XMax with RoundXMax first and then reapply the x decimals rule. The Grow
 * functions widen the y range for a new value, and WheelYMax only computes a new top without
 * changing the scale.
 */
#include "charts/crv_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace quorvel {

namespace {

constexpr int kFracDecimals = 2;  // the x decimals of a step that is not whole
constexpr int kMaxWheelNotches = 100;

// A limit as the scale keeps it: finite and within the bound.
bool Accept(double& v) {
    if (!std::isfinite(v)) return false;
    v = std::clamp(v, -CCrvScale::kLimit, CCrvScale::kLimit);
    return true;
}

int DivisionsOf(double n) {
    // Counts are capped at a million; a fraction below 1 truncates to 0, which the callers raise
    // to 1.
    return static_cast<int>(std::min(n, 1e6));
}

}  // namespace

bool IsWhole(double v) {
    // The tolerance grows with the value: 1e-9 below magnitude 1, 1e-9 * |v| above it.
    return std::abs(v - std::round(v)) <= 1e-9 * std::max(1.0, std::abs(v));
}

void CCrvScale::UpdateXStep() {
    XStep = (XMax - XMin) / XDivCount;
}

void CCrvScale::UpdateYStep() {
    YStep = (YMax - YMin) / YDivCount;
    YDecimals = IsWhole(YStep) ? 0 : YFracDecimals;
}

void CCrvScale::ApplyXDecimalsRule() {
    if (FixedXDecimals) return;
    // A step that is not whole sets both x decimals to 2; a whole step resets them to 0.
    if (!IsWhole(XStep)) {
        XDecimals = XFracDecimals = kFracDecimals;
    } else if (XDecimals != 0) {
        XDecimals = XFracDecimals = 0;
    }
}

void CCrvScale::SetXDivisions(double n) {
    // Also refuses NaN.
    if (!(n > 0)) return;
    XDivCount = std::max(1, DivisionsOf(n));
    UpdateXStep();
    XDecimals = IsWhole(XStep) ? 0 : XFracDecimals;
}

void CCrvScale::SetYDivisions(double n) {
    if (!(n > 0)) return;
    YDivCount = std::max(1, DivisionsOf(n));
    UpdateYStep();
}

void CCrvScale::SetXMin(double v) {
    if (!Accept(v)) return;
    XMin = v;
    UpdateXStep();
    ApplyXDecimalsRule();
}

void CCrvScale::SetXMax(double v) {
    if (!Accept(v)) return;
    XMax = v;
    // Rounding comes first, so the step is taken from the rounded maximum.
    RoundXMax();
    UpdateXStep();
    ApplyXDecimalsRule();
}

void CCrvScale::SetYMin(double v) {
    if (!Accept(v)) return;
    YMin = v;
    UpdateYStep();
}

void CCrvScale::SetYMax(double v) {
    if (!Accept(v)) return;
    YMax = v;
    UpdateYStep();
}

void CCrvScale::SetYRange(double low, double high) {
    if (!Accept(low) || !Accept(high)) return;
    YMin = low;
    YMax = high;
    UpdateYStep();
}

void CCrvScale::SetXRange(double low, double high) {
    if (!Accept(low) || !Accept(high)) return;
    XMin = low;
    XMax = high;
    RoundXMax();
    UpdateXStep();
    ApplyXDecimalsRule();
}

void CCrvScale::RoundXMax() {
    const double span = XMax - XMin;
    // An empty or inverted span becomes one unit wide.
    if (span <= 0) {
        XMax = XMin + 1;
        return;
    }
    // A whole maximum rounds up to a multiple of the division count: 7 with 5 divisions becomes
    // 10.
    if (XMax == std::trunc(XMax)) {
        const auto whole = static_cast<int64_t>(XMax);
        const int64_t rest = whole % XDivCount;
        XMax = static_cast<double>(rest != 0 ? whole + (XDivCount - rest) : whole);
        return;
    }
    if (span >= 1) return;
    // Span 0.25: unit 0.1, units 2.5, XMax grows by 0.05 and XDivCount becomes 3.
    const double unit = span < 0.01 ? 0.001 : span < 0.1 ? 0.01 : 0.1;
    const double units = span / unit;
    if (units >= 1 && !IsWhole(units)) XMax += unit * (std::ceil(units) - units);
    // A span below the smallest unit still keeps one division.
    XDivCount = std::max(1, static_cast<int>(std::round((XMax - XMin) / unit)));
    // Keeps the labels to about 8: 20 divisions with a label every division become one label every
    // 2.
    if (XLabelEvery > XDivCount) {
        XLabelEvery = XDivCount;
    } else if (XLabelEvery > 0 && XDivCount / XLabelEvery > 8) {
        XLabelEvery = XDivCount / 8;
    }
}

bool CCrvScale::GrowYForSample(double y) {
    if (!std::isfinite(y)) return false;
    if (y > YMax) {
        // 30 % of the value above it; for a negative value 1.3 * y would lie below it.
        SetYMax(y + 0.3 * std::abs(y));
        return true;
    }
    if (y < YMin) {
        SetYMin(y);
        return true;
    }
    return false;
}

bool CCrvScale::GrowYRounded(double y) {
    if (!std::isfinite(y)) return false;
    // A zero round step falls back to 1000. With y 1234 and step 100 the top becomes 1300; with
    // the floor on and y below it, the top is the floor.
    const double step = YRoundStep != 0 ? YRoundStep : 1000;
    bool changed = false;
    if (y > YMax) {
        double top = step * (std::trunc(y / step) + 1);
        if (UseYMaxFloor && y < YMaxFloor) top = YMaxFloor;
        SetYMax(top);
        changed = true;
    }
    if (y < YMin) {
        // With y -35 and step 10: trunc(-3.5) - 1 = -4, so the minimum becomes -40.
        SetYMin(step * (std::trunc(y / step) - 1));
        changed = true;
    }
    return changed;
}

double CCrvScale::WheelYMax(int notches) const {
    double top = YMax;
    // At most 100 notches are applied; each moves the top by YRoundStep, and the loop stops at the
    // first one that would break the rule below.
    const int count = std::min(std::abs(notches), kMaxWheelNotches);
    const double base = UseWheelFloor && WheelFloor > 0 ? WheelFloor : 0;
    for (int i = 0; i < count; ++i) {
        double next = notches > 0 ? top + YRoundStep : top - YRoundStep;
        if (UseYMaxFloor) next = std::max(next, YMaxFloor);
        // The maximum also stays half a step above the minimum, which a zoom may have
        // raised above the base.
        if (next - base < YRoundStep / 2 || next - YMin < YRoundStep / 2) break;
        top = std::min(next, kLimit);
    }
    return top;
}

}  // namespace quorvel
