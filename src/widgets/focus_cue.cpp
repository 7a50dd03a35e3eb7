/*
 * Decides from the focus reason whether a control shows the keyboard focus, and draws the two-line
 * ring that shows it.
 */
#include "widgets/focus_cue.h"

#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace quorvel {

namespace {

const QColor kRingOuter(0x1F, 0x6F, 0xB5);
const QColor kRingInner(0xFF, 0xFF, 0xFF);

}  // namespace

void CFocusCue::OnFocusIn(const QFocusEvent& event) {
    // The window coming back or a pop-up closing keeps what the focus showed before.
    const Qt::FocusReason reason = event.reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    // Tab, backtab, shortcuts and focus set by the program all count as keyboard focus; only a
    // mouse click turns the cue off.
    fromKeyboard_ = reason != Qt::MouseFocusReason;
}

bool CFocusCue::Shown(const QWidget& control) const {
    return fromKeyboard_ && control.hasFocus();
}

void DrawFocusRing(QPainter& painter, const QRectF& rect, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kRingOuter, 2));
    // An inset of 1 keeps the 2-pixel line inside rect. The 1-pixel line, inset by 2.5, sits on
    // pixel centres just inside the outer line, with a radius 2 smaller that never goes below 0.
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.setPen(QPen(kRingInner, 1));
    painter.drawRoundedRect(rect.adjusted(2.5, 2.5, -2.5, -2.5), std::max(0.0, radius - 2),
                            std::max(0.0, radius - 2));
    painter.restore();
}

}  // namespace quorvel
