#pragma once

#include <QString>

namespace quorvel {

class CMyEditLst;

// Set-value ranges shown in the magnetic step list's headers; a negative bound means the
// instrument reported no valid range.
struct CMagListRanges {
    int speedMin = -1;
    int speedMax = -1;
    double tempMin = -1;
    double tempMax = -1;
};

// Columns of the magnetic stirrer's step list.
enum MagListColumn : int {
    kMagColStep = 0,
    kMagColRunTime = 1,
    kMagColSpeed = 2,
    kMagColTemp = 3,
    kMagColWait = 4,  // the step's time waits for its temperature
    kMagColRamp = 5,  // degrees Celsius a minute
    kMagColRestTime = 6,
    kMagColCycles = 7,
    kMagColumnCount = 8,
};

// Columns of the overhead stirrer's step list.
enum OhsListColumn : int {
    kOhsColStep = 0,
    kOhsColRunTime = 1,
    kOhsColSpeed = 2,
    kOhsColLevel = 3,
};

// The panels' fonts, header height and columns on an empty list: eight columns (step, run
// time, speed, temperature, wait, ramp, rest time, cycles) for the magnetic stirrer, four (step,
// run time, speed with the header the panel sets, level) for the overhead stirrer. Column widths
// share out the list's width.
void SetUpMagStepList(CMyEditLst& list, const CMagListRanges& ranges);
// Eight columns share the magnetic list: its headers take two lines, so the speed and
// temperature ranges stay whole ("Speed" over "(50-1500 rpm)").
void StyleMagHeaders(CMyEditLst& list);
void SetUpOhsStepList(CMyEditLst& list);

// Header texts of the magnetic list's columns, by column (the speed and temperature columns
// take the ranges from the two functions below).
QString MagColumnHeader(int column);
// Header texts of the magnetic list's speed and temperature columns.
QString MagSpeedHeader(int speedMin, int speedMax);
QString MagTempHeader(double tempMin, double tempMax);

// Shares the list's body width among its columns in proportion to their weights.
void FitColumnWidths(CMyEditLst& list, const int* weights, int count);

}  // namespace quorvel
