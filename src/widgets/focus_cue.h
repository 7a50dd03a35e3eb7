#pragma once

#include <QRectF>

class QFocusEvent;
class QKeyEvent;
class QPainter;
class QWidget;

namespace quorvel {

// Whether a control shows that it has the keyboard focus. It does when the focus came from
// the keyboard or the program, or once a key was pressed in it; a control that was only
// clicked shows none, as the desktop's own buttons do.
class CFocusCue {
public:
    void OnFocusIn(const QFocusEvent& event);
    void OnKey() { fromKeyboard_ = true; }
    bool Shown(const QWidget& control) const;

private:
    bool fromKeyboard_ = false;
};

// The ring a focused control draws inside rect: a dark line with a light one inside it,
// so that it shows on light and dark faces alike.
void DrawFocusRing(QPainter& painter, const QRectF& rect, qreal radius);

}  // namespace quorvel
