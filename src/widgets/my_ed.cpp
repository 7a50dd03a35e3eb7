/*
 * Implements the owner-drawn field. CFieldText holds the characters, caret and selection and
 * measures their widths, while this code maps pixels to character boundaries through scroll_ and
 * the left inset, turns keys, mouse and wheel into edits of that text, and paints the result
 * through an off-screen image. Every edit by the operator goes through AfterTyping, which keeps
 * the caret in view, restarts the blink and posts kMsgTextTyped. Changes by the program go through
 * SetText, which posts only when not silent. Subclasses hook in through OnEnterKey, the drop-down
 * virtuals, RightReserve and DrawDecoration. ApplyMeasure must run again whenever the font or the
 * masked switch changes, because every width comes from the measure it installs.
 */
#include "widgets/my_ed.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWheelEvent>

#include "widgets/control_accessible.h"
#include "widgets/control_messages.h"
#include "widgets/offscreen_image.h"
#include "widgets/window_id.h"

namespace quorvel {

namespace {

// The count returned by wheel_.Add is multiplied by this; a count of 1 moves scroll_ by 20 pixels
// before ScrollBy clamps it.
constexpr int kWheelStep = 20;  // pixels per notch

}  // namespace

CMyEd::CMyEd(QWidget* parent, int id) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    // The field fills its rectangle: a caret blink repaints nothing behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallControlAccessibility();
    // The measure is installed before Create, so text widths exist even for a field built without
    // a parent and attached later through Create.
    ApplyMeasure();
    if (parent != nullptr) Create(parent, id);
}

void CMyEd::Create(QWidget* parent, int id) {
    AttachControl(this, parent, id);
}

void CMyEd::SetText(const QString& text, bool redraw, bool silent) {
    const QString before = text_.Text();
    text_.SetText(StoredForm(text));
    // Scrolling restarts from the left and KeepCaretVisible then scrolls only as far as the caret
    // needs; a caret 300 pixels into the text in a 200-pixel area gives scroll_ 100.
    scroll_ = 0;
    KeepCaretVisible();
    if (redraw) update();
    // The comparison uses the stored form, so a text that StoredForm turns into the current text
    // counts as unchanged and posts nothing.
    if (switches_.notifySet && !silent && text_.Text() != before) {
        PostToOwner(kMsgTextSet, static_cast<uintptr_t>(switches_.notifyId));
    }
}

void CMyEd::SetValue(double value) {
    // Two decimals with a period, so 3.14159 becomes "3.14"; it goes through SetText and may post
    // kMsgTextSet.
    SetText(QString::asprintf("%.2f", value));
}

void CMyEd::BeginEdit() {
    // A caret at the character count stands after the last character.
    text_.SetCaret(text_.Count());
    KeepCaretVisible();
    setFocus(Qt::OtherFocusReason);
    RestartCaret();
    update();
}

void CMyEd::SelectAll() {
    text_.SelectAll();
    KeepCaretVisible();
    update();
}

int CMyEd::DisplayState() const {
    // The order settles overlaps: a disabled field shows kDisabled even under the mouse, and a
    // focused one shows kFocused even when hovered.
    if (!isEnabled()) return kDisabled;
    if (hasFocus()) return kFocused;
    if (underMouse()) return kHover;
    return kNormal;
}

void CMyEd::SetSwitches(const CEdSwitches& switches) {
    // Only a change of masked needs new widths; the other switches only change the pointer and the
    // painting.
    const bool maskChanged = switches.masked != switches_.masked;
    switches_ = switches;
    UpdatePointer();
    if (maskChanged) ApplyMeasure();
    update();
}

void CMyEd::UpdatePointer() {
    setCursor(Editable() ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void CMyEd::SetLook(const CEdLook& look) {
    look_ = look;
    KeepCaretVisible();
    update();
}

void CMyEd::PostToOwner(unsigned msg, uintptr_t wParam) {
    // An explicit target wins; otherwise the parent is used only if it is a CMessageTarget, and
    // with neither the message is dropped.
    CMessageTarget* target =
        target_ != nullptr ? target_ : dynamic_cast<CMessageTarget*>(parentWidget());
    if (target != nullptr) target->Post(msg, wParam, 0);
}

void CMyEd::OnEnterKey() {
    if (switches_.endOnEnter) PostToOwner(kMsgEnterPressed, 0);
}

void CMyEd::EndEditing() {
    // A field that does not edit in place, or is already hidden, posts nothing, so a second focus
    // loss after hide() does not repeat kMsgEditEnded.
    if (!switches_.inPlace || !isVisible()) return;
    PostToOwner(kMsgEditEnded, static_cast<uintptr_t>(switches_.endId));
    hide();
}

void CMyEd::ApplyMeasure() {
    if (switches_.masked) {
        // Every masked character measures the same, so five characters span 45 pixels whatever
        // they are.
        text_.SetMeasure([](const QString&) { return kMaskedCharWidth; });
        return;
    }
    const QFontMetrics metrics(Font());
    // The metrics are captured by value, so the measure keeps the font in use when this ran;
    // OnFontChanged calls this again to pick up a new font.
    text_.SetMeasure([metrics](const QString& c) { return metrics.horizontalAdvance(c); });
}

void CMyEd::OnFontChanged() {
    ApplyMeasure();
    KeepCaretVisible();
    update();
}

int CMyEd::TextAreaWidth() const {
    // A width of 200 with both insets 16 and no right reserve leaves 168; a narrow field gives 0,
    // never a negative width.
    return std::max(0, width() - look_.insetLeft - look_.insetRight - RightReserve());
}

int CMyEd::BoundaryAtPoint(int x) const {
    // Field x to text x: x 50 with inset 16 and scroll_ 10 asks for the boundary 44 pixels into
    // the text.
    return text_.BoundaryAt(x - look_.insetLeft + scroll_);
}

void CMyEd::ScrollBy(int pixels) {
    // The largest scroll puts the text's end at the area's right edge; a text narrower than the
    // area cannot scroll at all.
    const int most = std::max(0, text_.TotalWidth() - TextAreaWidth());
    scroll_ = std::clamp(scroll_ + pixels, 0, most);
    update();
}

void CMyEd::KeepCaretVisible() {
    // A text nobody types into has no caret to follow: it is read from its start.
    if (!Editable()) {
        scroll_ = 0;
        return;
    }
    const int caretX = text_.XOf(text_.Caret());
    const int area = TextAreaWidth();
    // A caret past the right edge scrolls the text so it sits at that edge, a caret left of the
    // view brings it to the left edge, and the clamp then removes empty space after the end, as
    // after a deletion shortens the text.
    if (caretX - scroll_ > area) scroll_ = caretX - area;
    if (caretX < scroll_) scroll_ = caretX;
    scroll_ = std::clamp(scroll_, 0, std::max(0, text_.TotalWidth() - area));
}

void CMyEd::AfterTyping(bool changed) {
    KeepCaretVisible();
    RestartCaret();
    update();
    // Caret moves pass false, so only real changes of the text post kMsgTextTyped.
    if (changed && switches_.notifyTyping) {
        PostToOwner(kMsgTextTyped, static_cast<uintptr_t>(switches_.notifyId));
    }
}

void CMyEd::Copy() const {
    // A masked field never puts its text on the clipboard, and with no selection the clipboard
    // keeps what it had.
    if (switches_.masked || !text_.HasSelection()) return;
    QApplication::clipboard()->setText(text_.SelectedText());
}

void CMyEd::Paste() {
    // The clipboard text is passed through CleanInputText with the field's character limit; Insert
    // reports whether the text changed.
    const QString pasted = CleanInputText(QApplication::clipboard()->text(), text_.MaxChars());
    AfterTyping(text_.Insert(pasted));
}

bool CMyEd::HandleControlKey(int key) {
    switch (key) {
        case Qt::Key_C:
            Copy();
            return true;
        case Qt::Key_X:
            // Cut in a masked field is used up but does nothing, since it cannot copy first.
            if (switches_.masked) return true;
            Copy();
            AfterTyping(text_.DeleteSelection());
            return true;
        case Qt::Key_V:
            Paste();
            return true;
        case Qt::Key_A:
            SelectAll();
            return true;
        default:
            return false;
    }
}

void CMyEd::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter is handled before the editable check, so read-only and drop-down-only fields still
    // reach OnEnterKey.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        OnEnterKey();
        return;
    }
    // Escape never reaches the dialog behind the field.
    if (key == Qt::Key_Escape) return;
    // Other keys of a field that cannot be typed into, or has no focus, are ignored and go on to
    // the parent.
    if (!Editable() || !hasFocus()) {
        event->ignore();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl with a key not handled here is ignored, so the shortcut can reach the window.
        if (!HandleControlKey(key)) event->ignore();
        return;
    }
    switch (key) {
        case Qt::Key_Left:
            text_.MoveLeft();
            AfterTyping(false);
            return;
        case Qt::Key_Right:
            text_.MoveRight();
            AfterTyping(false);
            return;
        // Up and Down are used up here, so they neither move the caret nor reach the parent.
        case Qt::Key_Up:
        case Qt::Key_Down:
            return;
        case Qt::Key_Delete:
            AfterTyping(text_.DeleteForward());
            return;
        case Qt::Key_Backspace:
            AfterTyping(text_.DeleteBackward());
            return;
        default:
            break;
    }
    const QString typed = CleanInputText(event->text(), text_.MaxChars());
    // Keys with no printable text are passed on; typing is refused while a mouse drag selection is
    // running.
    if (typed.isEmpty() || selecting_) {
        event->ignore();
        return;
    }
    AfterTyping(text_.Insert(typed));
}

void CMyEd::mousePressEvent(QMouseEvent* event) {
    // Only the left button acts; other buttons leave caret and focus as they are.
    if (event->button() != Qt::LeftButton) return;
    if (!Editable()) {
        // A field that cannot be typed into takes no caret; when it has a list, the click opens or
        // closes it.
        if (HasDropDown()) ToggleDropDown();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int x = event->position().toPoint().x();
    text_.SetCaret(BoundaryAtPoint(x));
    // A drag selects only when the press landed inside the text area; a press on an inset or the
    // right reserve just places the caret.
    selecting_ = x >= look_.insetLeft && x < look_.insetLeft + TextAreaWidth();
    AfterTyping(false);
}

void CMyEd::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click does the same as a single press; it selects no word.
    mousePressEvent(event);
}

void CMyEd::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
    // The anchor stays where the press put it and the other end follows the pointer.
    text_.Select(text_.Anchor(), BoundaryAtPoint(event->position().toPoint().x()));
    KeepCaretVisible();
    update();
}

void CMyEd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) selecting_ = false;
}

void CMyEd::wheelEvent(QWheelEvent* event) {
    // The notches from wheel_ become pixels and are negated before ScrollBy clamps them to the
    // text's range.
    ScrollBy(-wheel_.Add(event->angleDelta().y()) * kWheelStep);
}

void CMyEd::focusInEvent(QFocusEvent* event) {
    RestartCaret();
    update();
    QWidget::focusInEvent(event);
}

void CMyEd::focusOutEvent(QFocusEvent* event) {
    // The caret is hidden and any drag ended before the repaint, so the unfocused field shows
    // neither.
    caretTimer_.stop();
    caretOn_ = false;
    selecting_ = false;
    update();
    QWidget::focusOutEvent(event);
    // The field's own pop-up taking the keyboard does not end editing.
    if (event->reason() != Qt::PopupFocusReason) EndEditing();
}

void CMyEd::enterEvent(QEnterEvent* event) {
    update();
    QWidget::enterEvent(event);
}

void CMyEd::leaveEvent(QEvent* event) {
    update();
    QWidget::leaveEvent(event);
}

void CMyEd::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

void CMyEd::resizeEvent(QResizeEvent* event) {
    KeepCaretVisible();
    QWidget::resizeEvent(event);
}

void CMyEd::RestartCaret() {
    // The caret shows only in a focused field that can be typed into; with a flash time of 0 or
    // less no timer is started and the caret stays drawn.
    caretOn_ = hasFocus() && Editable();
    if (caretOn_) {
        const int flash = QApplication::cursorFlashTime();
        // Each tick toggles the caret, so half the flash time per tick makes one on-off cycle last
        // the whole flash time: 1000 ms gives 500 ms ticks.
        if (flash > 0) caretTimer_.start(flash / 2, this);
    } else {
        caretTimer_.stop();
    }
}

void CMyEd::timerEvent(QTimerEvent* event) {
    // Timers other than the caret's go on to QWidget.
    if (event->timerId() != caretTimer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    caretOn_ = !caretOn_;
    // Only the caret's rectangle is repainted on each blink.
    update(CaretRect());
}

QRect CMyEd::CaretRect() const {
    // Inset 16, caret 40 pixels into the text and scroll_ 10 give x 46; the caret is centred
    // vertically by its height.
    const int x = look_.insetLeft + text_.XOf(text_.Caret()) - scroll_;
    return QRect(x, (height() - look_.caretHeight) / 2, look_.caretWidth, look_.caretHeight);
}

void CMyEd::DrawText(QPainter& painter, QRgb color) {
    const QFontMetrics metrics(Font());
    // The baseline centres the font's full height in the field.
    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    const int selStart = text_.SelectionStart(), selEnd = text_.SelectionEnd();
    painter.setFont(Font());
    int x = look_.insetLeft - scroll_;
    // The loop stops at the first character that starts past the right edge; characters wholly
    // left of the view are skipped but still advance x.
    for (int i = 0; i < text_.Count() && x < width(); ++i) {
        const int w = text_.WidthAt(i);
        if (x + w > 0) {
            // The selection covers the half-open range from start to end, and its band leaves two
            // pixels free at the top and the bottom.
            if (i >= selStart && i < selEnd) {
                painter.fillRect(QRect(x, 0, w, height()).adjusted(0, 2, 0, -2),
                                 QColor::fromRgb(look_.selection));
            }
            if (switches_.masked) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor::fromRgb(look_.maskDot));
                // A masked character is a dot of radius 2 at the centre of its cell.
                painter.drawEllipse(QPointF(x + w / 2.0, height() / 2.0), 2.0, 2.0);
            } else {
                painter.setPen(QColor::fromRgb(color));
                painter.drawText(QPoint(x, baseline), text_.CharAt(i));
            }
        }
        x += w;
    }
}

void CMyEd::paintEvent(QPaintEvent*) {
    // Everything is drawn into an off-screen image and copied at once; with WA_OpaquePaintEvent,
    // every pixel has to be painted here.
    COffscreenImage buffer(this);
    QPainter& painter = buffer.Painter();
    const int state = DisplayState();
    painter.fillRect(rect(), QColor::fromRgb(look_.background[state]));
    painter.setPen(QPen(QColor::fromRgb(look_.border[state]), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel shift puts the one-pixel border on the widget's outermost pixels.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.save();
    // The clip keeps scrolled characters off the border, the insets and the right reserve.
    painter.setClipRect(QRect(look_.insetLeft, 1, TextAreaWidth(), height() - 2));
    DrawText(painter, look_.text[state]);
    painter.restore();
    if (caretOn_) painter.fillRect(CaretRect(), QColor::fromRgb(look_.text[state]));
    // The decoration comes last, so it lies over the text and the caret.
    DrawDecoration(painter, state);
    buffer.CopyTo(this);
}

}  // namespace quorvel
