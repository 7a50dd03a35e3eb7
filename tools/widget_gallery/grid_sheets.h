#pragma once

#include <QString>

// The step lists of both stirrers, filled, with a selected row, a read-only cell, an open
// editor and both scroll bars, in the active language: grid_mag_<suffix>.png and
// grid_ohs_<suffix>.png. False when a file could not be written.
bool WriteGridSheets(const QString& folder, const QString& suffix);
