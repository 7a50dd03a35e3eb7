#pragma once

namespace quorvel {

// The value ranges of a curve view and the rules that keep them consistent. Plain
// arithmetic without Qt, so every edge case can be tested as a table.
struct CCrvScale {
    // Values beyond this are refused or clamped: far past any reading of an instrument,
    // and small enough that pixel arithmetic and whole-number steps stay exact.
    static constexpr double kLimit = 1e9;

    double XMin = 0, XMax = 10;
    double YMin = 0, YMax = 10;
    int XDivCount = 10, YDivCount = 10;
    double XStep = 1, YStep = 1;
    int XLabelEvery = 2, YLabelEvery = 1;
    int XDecimals = 0, YDecimals = 0;
    int XFracDecimals = 0, YFracDecimals = 0;
    bool FixedXDecimals = false;
    int XLabelMode = 1;  // 1 numeric x labels, anything else time labels
    double YRoundStep = 100;
    double YMaxFloor = 5000;
    bool UseYMaxFloor = false;
    double WheelFloor = 0;
    bool UseWheelFloor = false;

    bool operator==(const CCrvScale&) const = default;

    // Division counts; n <= 0 is ignored. The step and its decimals follow.
    void SetXDivisions(double n);
    void SetYDivisions(double n);
    // Limits; non-finite values are ignored, others clamped to +-kLimit.
    void SetXMin(double v);
    void SetXMax(double v);  // then RoundXMax
    void SetYMin(double v);
    void SetYMax(double v);
    // Both y limits at once (a zoom), exact.
    void SetYRange(double low, double high);
    // Both x limits at once (a zoom or a fit), then RoundXMax.
    void SetXRange(double low, double high);

    // Makes XMax a multiple of the division count when it is whole, or rounds a small
    // span to a decimal unit; never leaves fewer than one division.
    void RoundXMax();

    // A sample above the range lifts YMax 30 % above it; one below lowers YMin to it.
    // True when a limit changed.
    bool GrowYForSample(double y);
    // A point above the range lifts YMax to the next multiple of YRoundStep (the floor
    // when on); one below lowers YMin to a multiple below it. True when a limit changed.
    bool GrowYRounded(double y);

    // The y maximum after `notches` wheel notches (positive: away from the user), or the
    // current one when the wheel may not go there.
    double WheelYMax(int notches) const;

private:
    void UpdateXStep();
    void UpdateYStep();
    void ApplyXDecimalsRule();
};

// True when v is a whole number, allowing for the noise of a division.
bool IsWhole(double v);

}  // namespace quorvel
