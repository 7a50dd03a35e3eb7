#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace quorvel {

// Text layout flags with the platform's numbering, so stored values such as 37 (centred,
// vertically centred, single line) keep their meaning.
enum TextFormat : int {
    kTextLeft = 0x0,
    kTextCenter = 0x1,
    kTextRight = 0x2,
    kTextVCenter = 0x4,
    kTextBottom = 0x8,
    kTextWordBreak = 0x10,
    kTextSingleLine = 0x20,
    kTextNoPrefix = 0x800,
    kTextEditControl = 0x2000,  // with word break: break inside a word too long for a line
    kTextEndEllipsis = 0x8000,
    kTextNoFullWidthCharBreak = 0x80000,
};

// Draws text in rect with the flags. Single-line text never wraps and is cut or ended with
// an ellipsis; multi-line text wraps at words (and inside long words with the edit-control
// flag) and is centred vertically by measuring it first.
void DrawFormattedText(QPainter& painter, const QRect& rect, const QString& text, int format);

// The size text needs when drawn with the flags into a rectangle of the given width.
QSize MeasureFormattedText(const QFont& font, int width, const QString& text, int format);

}  // namespace quorvel
