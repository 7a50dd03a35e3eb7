/*
 * Implements the owner-drawn check button. A left click released inside the button, or a press
 * key, calls Toggle, which flips checked_ unless automatic toggling is off and notifies the owner
 * through NotifyCommand either way; readOnly_ blocks both paths. paintEvent draws the indicator
 * first (a picture frame, an ellipse or a plain fill), then the text to the right of
 * textLeftOffset plus pictureBoxWidth, then the focus ring, all into an off-screen image that is
 * copied to the widget.
 */
#include "widgets/my_check_bt.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "widgets/control_accessible.h"
#include "widgets/my_bt.h"
#include "widgets/offscreen_image.h"
#include "widgets/window_id.h"

namespace quorvel {

CMyCheckBt::CMyCheckBt(QWidget* parent, int id) {
    setFocusPolicy(Qt::StrongFocus);
    // With the default look (no picture mode) the button paints every pixel and is marked opaque.
    setAttribute(Qt::WA_OpaquePaintEvent, !look_.pictureMode);
    InstallControlAccessibility();
    if (parent != nullptr) Create(parent, id);
}

void CMyCheckBt::Create(QWidget* parent, int id) {
    AttachControl(this, parent, id);
}

void CMyCheckBt::SetChecked(bool checked, bool redraw) {
    checked_ = checked;
    if (redraw) update();
}

void CMyCheckBt::SetText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    update();
}

void CMyCheckBt::SetLook(const CCheckLook& look) {
    look_ = look;
    // Only the picture style leaves what lies under the button visible.
    setAttribute(Qt::WA_OpaquePaintEvent, !look_.pictureMode);
    update();
}

void CMyCheckBt::SetPicture(const QString& path, int frameCount) {
    frameCount_ = frameCount;
    // The picture always gets at least one frame, while frameCount_ keeps the given value; below
    // 1, DrawIndicator draws nothing in picture mode.
    picture_.Set(path, std::max(frameCount, 1));
    update();
}

int CMyCheckBt::FrameFor(bool checked, bool enabled, int frameCount, int checkedFrameIndex) {
    switch (frameCount) {
        case 2:
            return checked ? 1 : 0;
        case 3:
            // Example: in a three-frame strip a checked button shows checkedFrameIndex clamped to
            // 0..2 (2 by default) whether or not it is enabled, and an unchecked disabled one
            // shows frame 1.
            return checked ? std::clamp(checkedFrameIndex, 0, 2) : (enabled ? 0 : 1);
        case 4:
            // Example: checked and disabled gives 1 + 2 = frame 3.
            return (checked ? 1 : 0) + (enabled ? 0 : 2);
        default:
            return 0;
    }
}

void CMyCheckBt::mousePressEvent(QMouseEvent* event) {
    // A read-only button records no press, so its release cannot toggle.
    if (event->button() == Qt::LeftButton && !readOnly_) pressed_ = true;
}

void CMyCheckBt::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    // pressed_ is cleared first, so a press that becomes read-only or is released outside is
    // simply dropped.
    if (readOnly_ || !rect().contains(event->position().toPoint())) return;
    Toggle();
}

void CMyCheckBt::Toggle() {
    // With automatic toggling off, the owner still gets the command and sets the state itself with
    // SetChecked.
    if (!noAutoToggle_) {
        checked_ = !checked_;
        update();
    }
    NotifyCommand(this);
}

void CMyCheckBt::keyPressEvent(QKeyEvent* event) {
    if (!IsPressKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    focusCue_.OnKey();
    update();
    // Unlike CMyBt, Space acts on the press rather than the release; repeats are ignored.
    if (!event->isAutoRepeat() && !readOnly_) Toggle();
}

void CMyCheckBt::focusInEvent(QFocusEvent* event) {
    focusCue_.OnFocusIn(*event);
    update();
    QWidget::focusInEvent(event);
}

void CMyCheckBt::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void CMyCheckBt::DrawIndicator(QPainter& painter) {
    const QRgb fill = checked_ ? look_.checkedFill : look_.uncheckedFill;
    if (look_.pictureMode) {
        if (frameCount_ < 1) return;
        const QRect box(0, 0, look_.pictureBoxWidth, height());
        painter.fillRect(box, QColor::fromRgba(look_.pictureFill));
        // The frame is shrunk to fit the widget and centred in the box; with pictureBoxWidth 0 the
        // box's centre is x 0, so it is moved to the left edge instead.
        QRectF target(QPointF(), QSizeF(picture_.FrameSize()).boundedTo(QSizeF(size())));
        target.moveCenter(QRectF(box).center());
        if (look_.pictureBoxWidth == 0) target.moveLeft(0);
        const int frame = FrameFor(checked_, isEnabled(), frameCount_, look_.checkedFrameIndex);
        picture_.DrawFrame(painter, frame, target);
    } else if (look_.roundIndicator) {
        painter.fillRect(rect(), Qt::white);
        // The outline takes the fill colour only while checked.
        painter.setPen(QPen(checked_ ? QColor::fromRgb(fill) : QColor::fromRgba(0xFFD8D8D8), 1));
        painter.setBrush(QColor::fromRgb(fill));
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        painter.fillRect(rect(), QColor::fromRgb(fill));
    }
}

void CMyCheckBt::paintEvent(QPaintEvent*) {
    COffscreenImage buffer(this);
    QPainter& painter = buffer.Painter();
    DrawIndicator(painter);
    // Example: textLeftOffset 2, pictureBoxWidth 20, width 100 and rightMargin 0 give a text box
    // at x 22, 78 wide.
    const QRect box(look_.textLeftOffset + look_.pictureBoxWidth, 0,
                    width() - look_.rightMargin - look_.textLeftOffset - look_.pictureBoxWidth,
                    height());
    painter.setFont(Font());
    painter.setPen(QColor::fromRgb(checked_ ? look_.checkedText : look_.uncheckedText));
    DrawFormattedText(painter, box, text_, look_.textFormat);
    if (focusCue_.Shown(*this)) DrawFocusRing(painter, QRectF(rect()), 4);
    buffer.CopyTo(this);
}

}  // namespace quorvel
