/*
 * Implements the owner-drawn push button. Pointer and key events move the button between normal,
 * hover, pressed and disabled through SetState, which repaints only on a real change, and each
 * completed press ends in Activate, which sends the command to the owner through NotifyCommand.
 * pressed_ and spaceDown_ record which input began a press, so only its matching release acts, and
 * doubleClick_ keeps the second click of a double click from giving a second command. paintEvent
 * draws the face, then the caption, then the focus ring into an off-screen image, and copies it to
 * the widget.
 */
#include "widgets/my_bt.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "widgets/control_accessible.h"
#include "widgets/offscreen_image.h"
#include "widgets/window_id.h"

namespace quorvel {

CMyBt::CMyBt(QWidget* parent, int id) {
    // Without mouse tracking, moves would arrive only while a button is held, and the hover state
    // would never show.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Inside the constructor the virtual FillsItsRect resolves to this class's version, so a
    // subclass that overrides it calls UpdateOpaque again in its own constructor, as CMyDlgSizeBt
    // does.
    UpdateOpaque();
    InstallControlAccessibility();
    // Without a parent the button stays unattached until Create is called.
    if (parent != nullptr) Create(parent, id);
}

void CMyBt::Create(QWidget* parent, int id) {
    AttachControl(this, parent, id);
}

void CMyBt::Enable(bool enable, bool redraw) {
    setEnabled(enable);
    if (redraw) update();
}

void CMyBt::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // savedState_ is written only on the change into kDisabled, so a second disable cannot
        // overwrite it; clearing pressed_ keeps a later release from acting on a press made before
        // disabling.
        if (!isEnabled() && state_ != kDisabled) {
            savedState_ = state_;
            state_ = kDisabled;
            pressed_ = false;
        } else if (isEnabled() && state_ == kDisabled) {
            // A hover or pressed look only comes back while the pointer is still here; a
            // disabled button hears nothing of the pointer leaving.
            const bool pointerHere = rect().contains(mapFromGlobal(QCursor::pos()));
            state_ = pointerHere ? savedState_ : kNormal;
        }
    }
    QWidget::changeEvent(event);
}

void CMyBt::SetText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    update();
}

void CMyBt::SetLook(const CBtLook& look) {
    look_ = look;
    UpdateOpaque();
    update();
}

void CMyBt::UpdateOpaque() {
    setAttribute(Qt::WA_OpaquePaintEvent, FillsItsRect());
}

void CMyBt::SetPicture(const QString& path, int frameCount) {
    picture_.Set(path, frameCount);
    update();
}

void CMyBt::SetPicturePlacement(Placement placement, QPoint offset) {
    placement_ = placement;
    pictureOffset_ = offset;
    update();
}

// Example: with 2 frames, normal and hover show frame 0 and pressed and disabled show frame 1;
// with 3, normal 0, hover 1, pressed and disabled 2; with 4, one frame per state; any other count,
// frame 0.
int CMyBt::FrameForState(int state, int frameCount) {
    switch (frameCount) {
        case 2:
            return state >= kPressed ? 1 : 0;
        case 3:
            return state >= kPressed ? 2 : state;
        case 4:
            return state;
        default:
            return 0;
    }
}

void CMyBt::SetState(int state) {
    // The early return keeps every mouse move from repainting.
    if (state == state_) return;
    state_ = state;
    update();
}

void CMyBt::mouseMoveEvent(QMouseEvent* event) {
    if (!isEnabled()) return;
    const bool inside = rect().contains(event->position().toPoint());
    // A drag that began outside this button shows hover, not pressed, because pressed_ is false.
    const bool held = (event->buttons() & Qt::LeftButton) && pressed_;
    SetState(inside ? (held ? kPressed : kHover) : kNormal);
}

void CMyBt::leaveEvent(QEvent* event) {
    // While a press is held, the state is left to mouse moves and the release, so leaving does not
    // drop the pressed look.
    if (isEnabled() && !pressed_) SetState(kNormal);
    QWidget::leaveEvent(event);
}

void CMyBt::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    // Cleared on every press, so only the call from mouseDoubleClickEvent leaves it set.
    doubleClick_ = false;
    SetState(kPressed);
}

void CMyBt::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click looks pressed but gives no second command, so a
    // quick double click on a start/stop button does not undo itself.
    mousePressEvent(event);
    // Set after mousePressEvent, which clears it.
    doubleClick_ = event->button() == Qt::LeftButton;
}

void CMyBt::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no press begun on this button does nothing.
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    const bool inside = rect().contains(event->position().toPoint());
    if (!inside) {
        SetState(kNormal);
        return;
    }
    // The press ends with the release: the pointer is still over the button.
    SetState(kHover);
    // The second release of a double click ends the press but gives no command.
    if (doubleClick_) return;
    Activate();
}

void CMyBt::Activate() {
    // The command's handler may destroy the button; the QPointer turns null then, and clicked_ is
    // written only while the object still exists.
    const QPointer<CMyBt> alive(this);
    NotifyCommand(this);
    // clicked_ stays true until ResetClicked.
    if (alive) clicked_ = true;
}

bool IsPressKey(const QKeyEvent& key) {
    const int code = key.key();
    // KeypadModifier is masked, so keypad Enter counts, while Shift or Ctrl with Space or Enter
    // does not.
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
           (code == Qt::Key_Space || code == Qt::Key_Return || code == Qt::Key_Enter);
}

// Space acts on its release, as a click does; Enter at once. Escape is left to the window.
void CMyBt::keyPressEvent(QKeyEvent* event) {
    if (!IsPressKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    focusCue_.OnKey();
    // Auto-repeats are ignored, so holding Enter gives a single command.
    if (event->isAutoRepeat()) return;
    if (event->key() == Qt::Key_Space) {
        // Marks that Space went down here, so keyReleaseEvent acts only for this press.
        spaceDown_ = true;
        SetState(kPressed);
        return;
    }
    // Enter acts at once, without ever showing the pressed look.
    update();
    Activate();
}

void CMyBt::keyReleaseEvent(QKeyEvent* event) {
    // A Space release without a matching press, such as one held while the focus arrived, goes to
    // the base class.
    if (event->key() != Qt::Key_Space || event->isAutoRepeat() || !spaceDown_) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    spaceDown_ = false;
    SetState(underMouse() ? kHover : kNormal);
    Activate();
}

void CMyBt::focusInEvent(QFocusEvent* event) {
    focusCue_.OnFocusIn(*event);
    update();
    QWidget::focusInEvent(event);
}

void CMyBt::focusOutEvent(QFocusEvent* event) {
    // Losing the focus while Space is held cancels the press without a command.
    if (spaceDown_) {
        spaceDown_ = false;
        SetState(kNormal);
    }
    update();
    QWidget::focusOutEvent(event);
}

void CMyBt::paintEvent(QPaintEvent*) {
    COffscreenImage buffer(this);
    DrawFace(buffer.Painter());
    DrawCaption(buffer.Painter());
    if (focusCue_.Shown(*this)) DrawFocusRing(buffer.Painter(), QRectF(rect()), 6);
    buffer.CopyTo(this);
}

void CMyBt::FillBackground(QPainter& painter, QRgb color) {
    // With captureBackground nothing is filled, and UpdateOpaque has cleared WA_OpaquePaintEvent,
    // so the parent shows through.
    if (!look_.captureBackground) painter.fillRect(rect(), QColor::fromRgb(color));
}

void CMyBt::DrawFace(QPainter& painter) {
    // A picture, once set, takes priority over both drawing styles of the look.
    if (picture_.IsSet()) {
        DrawPicture(painter);
    } else if (look_.antiAliased) {
        DrawSmooth(painter);
    } else {
        DrawPlain(painter);
    }
}

void CMyBt::DrawPicture(QPainter& painter) {
    FillBackground(painter, look_.imageBackground);
    const QSizeF frame = picture_.FrameSize();
    QRectF target(QPointF(pictureOffset_), frame);
    // Left keeps the frame's own size at pictureOffset_; Center ignores the offset and centres it;
    // Stretch fills the whole button.
    if (placement_ == Placement::Center) {
        target.moveCenter(QRectF(rect()).center());
    } else if (placement_ == Placement::Stretch) {
        target = rect();
    }
    picture_.DrawFrame(painter, FrameForState(state_, picture_.FrameCount()), target);
}

void CMyBt::DrawPlain(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    FillBackground(painter, look_.background);
    // Every state other than normal gets a 2-pixel outline.
    const int penWidth = state_ == kNormal ? 1 : 2;
    const QColor fill = QColor::fromRgba(look_.fill[state_]);
    painter.setPen(QPen(QColor::fromRgba(look_.outline[state_]), penWidth));
    painter.setBrush(fill);
    // Example: a 100×30 button with a 2-pixel pen gives the shape (1,1) 98×28, so the pen covers
    // pixels 0..2 and 98..100 and none of it is clipped.
    const qreal half = penWidth / 2.0;  // the pen stays inside the button
    const QRectF shape = QRectF(rect()).adjusted(half, half, -half, -half);
    if (look_.rounded) {
        painter.drawRoundedRect(shape, 2.5, 2.5);
        // The interior, inset by 2, is filled again with the state's fill, leaving the rounded
        // shape to show only near the edge.
        painter.fillRect(rect().adjusted(2, 2, -2, -2), fill);
    } else {
        painter.drawRect(shape);
    }
    // Smoothing is switched back on because the caption and focus ring are drawn afterwards with
    // the same painter.
    painter.setRenderHint(QPainter::Antialiasing, true);
}

void CMyBt::DrawSmooth(QPainter& painter) {
    FillBackground(painter, look_.background);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so it covers whole pixels.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (look_.gradient) {
        // The gradient runs from top to bottom.
        QLinearGradient gradient(shape.topLeft(), shape.bottomLeft());
        gradient.setColorAt(0, QColor::fromRgba(look_.fill[state_]));
        gradient.setColorAt(1, QColor::fromRgba(look_.fill2[state_]));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
    } else {
        painter.setPen(QPen(QColor::fromRgba(look_.outline[state_]), 1));
        painter.setBrush(QColor::fromRgba(look_.fill[state_]));
    }
    painter.drawRoundedRect(shape, 6, 6);
}

void CMyBt::DrawCaption(QPainter& painter) {
    const QString caption = Caption();
    if (caption.isEmpty()) return;
    // A nonzero textLeft wins; otherwise, for example, an offset x of 20 and textMarginLeft of 4
    // give left 24, and the box is width minus textMarginRight minus 24 wide.
    const int left =
        look_.textLeft != 0 ? look_.textLeft : pictureOffset_.x() + look_.textMarginLeft;
    QRect box(left, 0, width() - look_.textMarginRight - left, height());
    // With pressOffset, the caption moves one pixel right and down while pressed.
    if (state_ == kPressed && look_.pressOffset) box.translate(1, 1);
    painter.setFont(Font());
    painter.setPen(QColor::fromRgb(look_.text[state_]));
    // Transparent mode keeps the text from painting a background over the face.
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawFormattedText(painter, box, caption, look_.textFormat);
}

}  // namespace quorvel
