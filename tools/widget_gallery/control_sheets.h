#pragma once

#include <QString>

// Sheets of every control in each of its states, in the active language, written as
// PNG files named <kind>_<suffix>.png into folder. False when a file could not be written.
bool WriteButtonSheet(const QString& folder, const QString& suffix);
bool WriteCheckAndLabelSheet(const QString& folder, const QString& suffix);
bool WriteFieldSheet(const QString& folder, const QString& suffix);

// Texts of the gallery itself in the active language.
QString Pick(const char* chinese, const char* english);
