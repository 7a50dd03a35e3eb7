/*
 * Implements the drop-down list a field opens. RowForKey maps keys to rows, and CMySelWnd draws
 * the items in fixed-height rows, scrolled by a pixel offset that its scroll bar, the wheel and
 * key moves keep in step. Three row indexes are kept: hoverRow_ follows the pointer or the keys,
 * selectedRow_ marks the chosen item, and pressedRow_ remembers a press so that only a release
 * after a press inside chooses. Choosing posts kMsgRowChosen to the owner field when notify_ is
 * on, and every hide posts kMsgPopupFocusLost saying whether the closing press fell on the field.
 */
#include "widgets/my_sel_wnd.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>

#include "widgets/control_messages.h"
#include "widgets/my_ed.h"
#include "widgets/offscreen_image.h"
#include "widgets/text_format.h"

namespace quorvel {

namespace {

constexpr int kScrollBarWidth = 10;
const QColor kBorderColor(0xC5, 0xC5, 0xC5);
const QColor kHoverColor(0xE8, 0xF4, 0xEE);
const QColor kSelectedColor(0xC0, 0xE5, 0xD2);
const QColor kTextColor(0x39, 0x45, 0x65);

// The next item after current whose text starts with the typed character, round the end.
int RowStartingWith(const QStringList& items, const QString& typed, int current) {
    const auto count = static_cast<int>(items.size());
    for (int step = 1; step <= count; ++step) {
        // The search starts one past current and wraps, checking each row once with current itself
        // last: with 4 items and current 2 it tries 3, 0, 1, 2, and with current -1 it starts at
        // row 0. RowForKey has already returned for an empty list, so the modulo never divides by
        // zero.
        const int row = (std::max(current, -1) + step) % count;
        if (items[row].startsWith(typed, Qt::CaseInsensitive)) return row;
    }
    return -1;
}

}  // namespace

int RowForKey(const QKeyEvent& key, const QStringList& items, int current, int page) {
    const auto count = static_cast<int>(items.size());
    // Shift and keypad are masked out, so Shift+letter and keypad arrows still move; any other
    // modifier means the key moves nothing.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (count == 0 || mods != Qt::NoModifier) return -1;
    const int last = count - 1;
    switch (key.key()) {
        case Qt::Key_Up:
            // Up with no current row goes to the first row.
            return current < 0 ? 0 : std::max(0, current - 1);
        case Qt::Key_Down:
            return std::min(last, current + 1);
        case Qt::Key_PageUp:
            return std::max(0, current - page);
        case Qt::Key_PageDown:
            // Page Down with no current row counts from row 0, so a page of 5 gives row 5, clamped
            // to the last row.
            return std::min(last, std::max(current, 0) + page);
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return last;
        default:
            break;
    }
    const QString typed = key.text();
    // Only a single letter or digit searches, and the match ignores case.
    if (typed.size() != 1 || !typed[0].isLetterOrNumber()) return -1;
    return RowStartingWith(items, typed, current);
}

CMySelWnd::CMySelWnd(CMyEd* owner) : owner_(owner), scrollBar_(Qt::Vertical, this) {
    // As a Qt::Popup it is its own top-level window that grabs mouse and keyboard while shown, so
    // presses outside it arrive in mousePressEvent.
    setParent(owner, Qt::Popup | Qt::FramelessWindowHint);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    scrollBar_.hide();
    // Scroll-bar drags set scroll_ directly; ScrollTo sets the bar from scroll_ after clamping it.
    QObject::connect(&scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        scroll_ = value;
        update();
    });
}

void CMySelWnd::SetItems(const QStringList& items) {
    items_ = items;
    // A chosen row past the new list's end is dropped; a smaller index stays even if it now names
    // another text.
    if (selectedRow_ >= items_.size()) selectedRow_ = -1;
    hoverRow_ = -1;
    UpdateScrollBar();
    update();
}

void CMySelWnd::SetRowHeight(int height) {
    // At least 1, so the divisions in RowAt and paintEvent are defined.
    rowHeight_ = std::max(1, height);
    UpdateScrollBar();
    update();
}

void CMySelWnd::SetSelectedRow(int row) {
    selectedRow_ = row >= 0 && row < items_.size() ? row : -1;
    update();
}

void CMySelWnd::OpenBelow(const QWidget* field) {
    ApplyLogFont(owner_->LogFont());
    const QPoint topLeft = field->mapToGlobal(QPoint(0, field->height()));
    const QRect screen = field->screen()->geometry();
    const int screenBottom = screen.y() + screen.height();
    int height = ContentHeight() + 2 * kBorder;
    // Too tall for the screen: the list ends kScreenMargin above the bottom but keeps the borders
    // plus one pixel. With its top at 900, a bottom edge at 1080 and 10 rows of 40, 402 is wanted
    // and 175 kept.
    if (topLeft.y() + height > screenBottom) {
        height = std::max(2 * kBorder + 1, screenBottom - kScreenMargin - topLeft.y());
    }
    setGeometry(topLeft.x(), topLeft.y(), field->width(), height);
    // BeforeOpen runs after setGeometry, so a ScrollTo in it clamps against the new height.
    BeforeOpen();
    // The keys start from the row chosen last.
    hoverRow_ = selectedRow_;
    show();
    // After show the current row is scrolled into view; with no chosen row the scroll stays where
    // it was.
    ScrollRowIntoView(hoverRow_);
}

void CMySelWnd::ScrollRowIntoView(int row) {
    if (row < 0) return;
    const int top = row * rowHeight_;
    // A row above the view scrolls to its top, a row below it to its bottom: rows of 40, a view of
    // 120, scroll 0 and row 4 give a top of 160 and a new scroll of 80.
    if (top < scroll_) {
        ScrollTo(top);
    } else if (top + rowHeight_ > scroll_ + ViewHeight()) {
        ScrollTo(top + rowHeight_ - ViewHeight());
    }
}

void CMySelWnd::ScrollTo(int pixels) {
    scroll_ = std::clamp(pixels, 0, std::max(0, ContentHeight() - ViewHeight()));
    scrollBar_.setValue(scroll_);
    update();
}

void CMySelWnd::UpdateScrollBar() {
    const int most = std::max(0, ContentHeight() - ViewHeight());
    scrollBar_.setRange(0, most);
    scrollBar_.setPageStep(ViewHeight());
    scrollBar_.setSingleStep(rowHeight_);
    // The bar sits inside the right border and spans the view's height.
    scrollBar_.setGeometry(width() - kBorder - kScrollBarWidth, kBorder, kScrollBarWidth,
                           ViewHeight());
    // Shown only when the rows overflow; the final ScrollTo clamps scroll_ to the new range.
    scrollBar_.setVisible(most > 0);
    ScrollTo(scroll_);
}

void CMySelWnd::resizeEvent(QResizeEvent* event) {
    UpdateScrollBar();
    QWidget::resizeEvent(event);
}

int CMySelWnd::RowAt(int y) const {
    // Border pixels hit no row; with rows of 40 and scroll_ 30, y 51 gives (50 + 30) / 40 = row 2.
    if (y < kBorder || y >= height() - kBorder) return -1;
    const int row = (y - kBorder + scroll_) / rowHeight_;
    return row < items_.size() ? row : -1;
}

void CMySelWnd::SetHoverRow(int row) {
    if (row == hoverRow_) return;
    hoverRow_ = row;
    update();
}

void CMySelWnd::paintEvent(QPaintEvent*) {
    COffscreenImage buffer(this);
    QPainter& painter = buffer.Painter();
    painter.setPen(QPen(kBorderColor, kBorder));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // The text stops before the scroll bar while it is shown.
    const int textRight = width() - kBorder - (HasScrollBar() ? kScrollBarWidth : 0);
    painter.setClipRect(QRect(kBorder, kBorder, textRight - kBorder, ViewHeight()));
    painter.setFont(Font());
    // Painting starts at the first row that reaches into view and stops at the first row below the
    // bottom.
    for (int row = scroll_ / rowHeight_; row < items_.size(); ++row) {
        const int top = kBorder + row * rowHeight_ - scroll_;
        if (top >= height()) break;
        const QRect line(kBorder, top, textRight - kBorder, rowHeight_);
        if (row == selectedRow_) {
            painter.fillRect(line, kSelectedColor);
        } else if (row == hoverRow_) {
            painter.fillRect(line, kHoverColor);
        }
        // The dotted outline marks the current row only after a key moved it, and the chosen row's
        // fill wins over the hover fill.
        if (row == hoverRow_ && keyMoved_) {
            painter.setPen(QPen(kTextColor, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(line).adjusted(1.5, 1.5, -1.5, -1.5));
        }
        painter.setPen(kTextColor);
        DrawFormattedText(painter, line.adjusted(textInset_, 0, -4, 0), items_[row],
                          kTextVCenter | kTextSingleLine | kTextEndEllipsis);
    }
    buffer.CopyTo(this);
}

void CMySelWnd::mousePressEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint())) {
        // A press outside closes the list and is used up by it.
        const QPoint global = event->globalPosition().toPoint();
        // Whether the outside press hit the owner field is sent as wParam when hideEvent runs.
        closedTowardField_ = QRect(owner_->mapToGlobal(QPoint()), owner_->size()).contains(global);
        // WA_NoMouseReplay keeps Qt from delivering the closing press again to the widget under
        // it.
        setAttribute(Qt::WA_NoMouseReplay);
        close();
        return;
    }
    // A press on the border or below the rows gives -1, and a later release then chooses nothing.
    pressedRow_ = RowAt(event->position().toPoint().y());
    SetHoverRow(pressedRow_);
}

void CMySelWnd::mouseMoveEvent(QMouseEvent* event) {
    // Any mouse move gives the current row back to the pointer and drops the key outline; outside
    // the pop-up no row is current.
    keyMoved_ = false;
    SetHoverRow(
        rect().contains(event->position().toPoint()) ? RowAt(event->position().toPoint().y()) : -1);
}

void CMySelWnd::mouseReleaseEvent(QMouseEvent* event) {
    const bool pressedInside = pressedRow_ >= 0;
    pressedRow_ = -1;
    // A release chooses only after a press on a row and only inside the pop-up; the row chosen is
    // the one under the release, which can differ from the pressed one.
    if (!pressedInside || !rect().contains(event->position().toPoint())) return;
    const int row = RowAt(event->position().toPoint().y());
    if (row >= 0) Choose(row);
}

void CMySelWnd::Choose(int row) {
    selectedRow_ = row;
    update();
    // The row goes as wParam, and choosing by itself does not close the pop-up.
    if (notify_) owner_->Post(kMsgRowChosen, static_cast<uintptr_t>(row), 0);
}

void CMySelWnd::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    // Escape, F4 and Alt+Up close the list without choosing.
    if (key == Qt::Key_Escape || key == Qt::Key_F4 || (alt && key == Qt::Key_Up)) {
        close();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter with no current row does nothing.
        if (hoverRow_ >= 0) Choose(hoverRow_);
        return;
    }
    const int row = RowForKey(*event, items_, hoverRow_, kKeyPageRows);
    // Keys that move no row go on to QWidget.
    if (row < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    keyMoved_ = true;
    SetHoverRow(row);
    ScrollRowIntoView(row);
    update();
}

void CMySelWnd::wheelEvent(QWheelEvent* event) {
    // Each notch moves the list kWheelStep pixels before ScrollTo clamps the result.
    ScrollTo(scroll_ - wheel_.Add(event->angleDelta().y()) * kWheelStep);
}

void CMySelWnd::hideEvent(QHideEvent* event) {
    // Every hide resets the passing rows and tells the owner; closedTowardField_ goes back to
    // true, so a close without an outside press reports 1.
    hoverRow_ = -1;
    keyMoved_ = false;
    pressedRow_ = -1;
    owner_->Post(kMsgPopupFocusLost, closedTowardField_ ? 1 : 0, 0);
    closedTowardField_ = true;
    QWidget::hideEvent(event);
}

void CMyCbSelWnd::BeforeOpen() {
    // indexOf gives -1 when the field's text is not an item, leaving nothing chosen; a found row
    // is scrolled to the top of the view, as far as ScrollTo allows.
    SetSelectedRow(static_cast<int>(Items().indexOf(Owner()->FieldText())));
    if (SelectedRow() >= 0) ScrollTo(SelectedRow() * RowHeight());
}

}  // namespace quorvel
