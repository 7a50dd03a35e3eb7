#pragma once

#include <QString>

// A page built on the base dialog: background, frame, captions painted on the background
// and controls placed on the design grid. Written as page_<suffix>.png.
bool WritePageSheet(const QString& folder, const QString& suffix);
