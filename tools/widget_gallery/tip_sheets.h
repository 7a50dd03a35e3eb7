#pragma once

#include <QImage>
#include <QString>

// The box in a form with a text as the operator sees it: its rounded window over a grey
// backdrop.
QImage RenderBox(int form, const QString& text);

// The three forms of the message box in the active language, one PNG each:
// tipdlg_notice_<suffix>.png, tipdlg_question_<suffix>.png, tipdlg_error_<suffix>.png.
bool WriteTipSheets(const QString& folder, const QString& suffix);
