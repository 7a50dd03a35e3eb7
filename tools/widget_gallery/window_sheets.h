#pragma once

#include <QString>

// A main window on a 1366 x 768 screen (layout scaled below 1, not in proportion): the
// caption band with a transparent title and the caption buttons (one hovered, one
// disabled), and a page with a model picture, a field with its caret, a selector, a
// read-out, buttons and picture check buttons on a painted group. Written as
// window_1366_<suffix>.png, again with the selector's list open and scrolled as
// window_1366_list_<suffix>.png, at pixel ratio 2 as window_1366_ratio2_<suffix>.png, and
// its caption buttons at ratio 2, enlarged four times, as
// window_1366_ratio2_buttons_<suffix>.png. Also the error box on a 1280 x 1024 screen as
// tipdlg_error_1280x1024_<suffix>.png. False when a file could not be written.
bool WriteWindowSheets(const QString& folder, const QString& suffix);
