#pragma once

#include <QString>

// The panels' two curve views with an hour of samples, zoomed, while a zoom rectangle is
// dragged, at device-pixel ratio 2, and with the axis dialog open, in the active language:
// chart_views_<suffix>.png, chart_ratio2_<suffix>.png, chart_axis_dialog_<suffix>.png.
bool WriteChartSheets(const QString& folder, const QString& suffix);
