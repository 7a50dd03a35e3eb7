#pragma once

#include <QImage>

// The check box strip: four 24 x 24 frames side by side, in this order: unchecked,
// checked, unchecked read-only, checked read-only.
QImage DrawCheckBoxStrip();

// The message box icons, 64 x 64.
enum class TipIcon { Notice, Query, Error };
QImage DrawTipIcon(TipIcon icon);
