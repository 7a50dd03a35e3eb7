#include "widgets/my_sel_wnd.h"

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

}  // namespace

CMySelWnd::CMySelWnd(CMyEd* owner) : owner_(owner), scrollBar_(Qt::Vertical, this) {
    setParent(owner, Qt::Popup | Qt::FramelessWindowHint);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    scrollBar_.hide();
    QObject::connect(&scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        scroll_ = value;
        update();
    });
}

void CMySelWnd::SetItems(const QStringList& items) {
    items_ = items;
    if (selectedRow_ >= items_.size()) selectedRow_ = -1;
    hoverRow_ = -1;
    UpdateScrollBar();
    update();
}

void CMySelWnd::SetRowHeight(int height) {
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
    if (topLeft.y() + height > screenBottom) {
        height = std::max(2 * kBorder + 1, screenBottom - kScreenMargin - topLeft.y());
    }
    setGeometry(topLeft.x(), topLeft.y(), field->width(), height);
    BeforeOpen();
    show();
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
    scrollBar_.setGeometry(width() - kBorder - kScrollBarWidth, kBorder, kScrollBarWidth,
                           ViewHeight());
    scrollBar_.setVisible(most > 0);
    ScrollTo(scroll_);
}

void CMySelWnd::resizeEvent(QResizeEvent* event) {
    UpdateScrollBar();
    QWidget::resizeEvent(event);
}

int CMySelWnd::RowAt(int y) const {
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
    const int textRight = width() - kBorder - (HasScrollBar() ? kScrollBarWidth : 0);
    painter.setClipRect(QRect(kBorder, kBorder, textRight - kBorder, ViewHeight()));
    painter.setFont(Font());
    for (int row = scroll_ / rowHeight_; row < items_.size(); ++row) {
        const int top = kBorder + row * rowHeight_ - scroll_;
        if (top >= height()) break;
        const QRect line(kBorder, top, textRight - kBorder, rowHeight_);
        if (row == selectedRow_) {
            painter.fillRect(line, kSelectedColor);
        } else if (row == hoverRow_) {
            painter.fillRect(line, kHoverColor);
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
        closedTowardField_ = QRect(owner_->mapToGlobal(QPoint()), owner_->size()).contains(global);
        setAttribute(Qt::WA_NoMouseReplay);
        close();
        return;
    }
    pressedRow_ = RowAt(event->position().toPoint().y());
    SetHoverRow(pressedRow_);
}

void CMySelWnd::mouseMoveEvent(QMouseEvent* event) {
    SetHoverRow(
        rect().contains(event->position().toPoint()) ? RowAt(event->position().toPoint().y()) : -1);
}

void CMySelWnd::mouseReleaseEvent(QMouseEvent* event) {
    const bool pressedInside = pressedRow_ >= 0;
    pressedRow_ = -1;
    if (!pressedInside || !rect().contains(event->position().toPoint())) return;
    const int row = RowAt(event->position().toPoint().y());
    if (row < 0) return;
    selectedRow_ = row;
    update();
    if (notify_) owner_->Post(kMsgRowChosen, static_cast<uintptr_t>(row), 0);
}

void CMySelWnd::wheelEvent(QWheelEvent* event) {
    ScrollTo(scroll_ - wheel_.Add(event->angleDelta().y()) * kWheelStep);
}

void CMySelWnd::hideEvent(QHideEvent* event) {
    hoverRow_ = -1;
    pressedRow_ = -1;
    owner_->Post(kMsgPopupFocusLost, closedTowardField_ ? 1 : 0, 0);
    closedTowardField_ = true;
    QWidget::hideEvent(event);
}

void CMyCbSelWnd::BeforeOpen() {
    SetSelectedRow(static_cast<int>(Items().indexOf(Owner()->FieldText())));
    if (SelectedRow() >= 0) ScrollTo(SelectedRow() * RowHeight());
}

}  // namespace quorvel
