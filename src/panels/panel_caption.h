#pragma once

#include <QRect>
#include <span>

class QPainter;

namespace quorvel {

// A caption painted on a panel's background: its text id, design rectangle and alignment
// (kTextLeft, kTextRight or kTextCenter).
struct CPanelCaption {
    int textId;
    QRect design;
    int align;
};

// Paints the captions scaled, single line, vertically centred, ellipsis at the end.
void DrawPanelCaptions(QPainter& painter, std::span<const CPanelCaption> captions);

// A light rounded box around a group of controls, from its design rectangle.
void DrawGroupBox(QPainter& painter, const QRect& design);

}  // namespace quorvel
