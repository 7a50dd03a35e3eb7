/*
 * Turns the platform-style font description into a QFont. ApplyLogFont keeps CFontSet's
 * description, font and height in step.
 */
#include "widgets/font_set.h"

#include <algorithm>

namespace quorvel {

QFont MakeFont(const CLogFont& d) {
    QFont font(d.face);
    font.setPixelSize(std::max(1, d.height));
    // A weight of 0 means regular (400); other values are clamped into QFont's 1..1000 range.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(d.weight == 0 ? 400 : d.weight, 1, 1000)));
    font.setItalic(d.italic);
    font.setUnderline(d.underline);
    font.setStrikeOut(d.strikeOut);
    // A high nibble of 0x20 is the Swiss family, so the default 0x42 asks for a sans-serif
    // fallback.
    if ((d.pitchAndFamily & 0xF0) == 0x20) font.setStyleHint(QFont::SansSerif);
    return font;
}

CFontSet::CFontSet() : font_(MakeFont(logFont_)) {}

void CFontSet::SetFont(const QString& face, int height, int weight, int unit) {
    // 12 points become 12 * 96 / 72 = 16 pixels; integer division rounds down, so 11 points give
    // 14 pixels.
    logFont_.height = unit == kUnitPoints ? height * 96 / 72 : height;
    logFont_.face = face;
    logFont_.weight = weight;
    ApplyLogFont(logFont_);
}

void CFontSet::ApplyLogFont(const CLogFont& description) {
    logFont_ = description;
    font_ = MakeFont(logFont_);
    fontHeight_ = logFont_.height;
    OnFontChanged();
}

}  // namespace quorvel
