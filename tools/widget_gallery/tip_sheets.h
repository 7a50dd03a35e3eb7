#pragma once

#include <QString>

// The three forms of the message box in the active language, one PNG each:
// tipdlg_notice_<suffix>.png, tipdlg_question_<suffix>.png, tipdlg_error_<suffix>.png.
bool WriteTipSheets(const QString& folder, const QString& suffix);
