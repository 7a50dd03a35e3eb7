/*
 * Implements the drop-down edit fields. CMyDropEd is an edit field that owns a popup list made by
 * the factory given to its constructor; CMyCb and CMyInputCb differ only in the popup type. Items
 * are kept in items_ and copied to the popup lazily, by RefillPopup, only when refill_ is set and
 * only before a selection, an opening or a keyboard step. The popup reports back through window
 * messages: a chosen row becomes the text, and a focus loss closes the list.
 */
#include "widgets/my_drop_ed.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "widgets/control_messages.h"

namespace quorvel {

namespace {

// The arrow's colours: normal, hovered, focused, disabled; and while the list is open.
constexpr QRgb kArrow[4] = {qRgb(0x5C, 0x67, 0x82), qRgb(0x1F, 0x3B, 0x5C), qRgb(0x1F, 0x3B, 0x5C),
                            qRgb(0xB4, 0xB8, 0xC0)};
constexpr QRgb kOpenFill = qRgb(0xE8, 0xF4, 0xEE);
constexpr QRgb kHoverFill = qRgb(0xF1, 0xF4, 0xF9);

// Each subclass passes the instance for its popup type as the factory.
template <class Popup>
std::unique_ptr<CMySelWnd> MakePopup(CMyEd* owner) {
    return std::make_unique<Popup>(owner);
}

}  // namespace

// The popup is made during construction, with this field as its owner.
CMyDropEd::CMyDropEd(QWidget* parent, int id, PopupMaker makePopup)
    : CMyEd(parent, id), popup_(makePopup(this)) {}

CMyCb::CMyCb(QWidget* parent, int id) : CMyDropEd(parent, id, &MakePopup<CMySelWnd>) {}

CMyInputCb::CMyInputCb(QWidget* parent, int id) : CMyDropEd(parent, id, &MakePopup<CMyCbSelWnd>) {}

void CMyDropEd::AddItem(const QString& item) {
    items_ << item;
    // The popup is not touched here; refill_ defers the copy until the list is needed.
    refill_ = true;
}

void CMyDropEd::SetItems(const QStringList& items) {
    items_ = items;
    refill_ = true;
}

void CMyDropEd::RefillPopup() {
    if (!refill_) return;
    popup_->SetItems(items_);
    refill_ = false;
}

void CMyDropEd::SelectItem(int index, bool silent) {
    RefillPopup();
    // The row is read back from the popup, so the popup decides what an out-of-range index
    // becomes; a row below 0 empties the text.
    popup_->SetSelectedRow(index);
    const int row = popup_->SelectedRow();
    SetText(row >= 0 ? items_[row] : QString(), true, silent);
}

int CMyDropEd::SelectedIndex() const {
    return popup_->SelectedRow();
}

void CMyDropEd::ToggleDropDown() {
    if (popup_->isVisible()) {
        popup_->hide();
        return;
    }
    RefillPopup();
    popup_->OpenBelow(this);
    update();
}

// The arrow's box: as wide as three quarters of the field's height.
int CMyDropEd::RightReserve() const {
    // Example: height 24 gives 18; height 14 gives 10, raised to the minimum of 12.
    return std::max(12, height() * 3 / 4);
}

void CMyDropEd::DrawDecoration(QPainter& painter, int state) {
    const int box = RightReserve();
    // The zone leaves out the one-pixel border at the top, bottom and right.
    const QRect zone(width() - box, 1, box - 1, height() - 2);
    const bool open = DropDownShown();
    const bool hovered = state != kDisabled && underMouse();
    if (open || hovered) painter.fillRect(zone, QColor::fromRgb(open ? kOpenFill : kHoverFill));
    // A triangle of the step list's list cells: pointing down, and up while the list is open.
    const qreal w = std::max(8.0, height() * 0.27), h = w * 2 / 3;
    const QPointF c = QRectF(zone).center();
    const qreal tip = open ? c.y() - h / 2 : c.y() + h / 2;
    const qreal base = open ? c.y() + h / 2 : c.y() - h / 2;
    const QPointF triangle[] = {QPointF(c.x() - w / 2, base), QPointF(c.x() + w / 2, base),
                                QPointF(c.x(), tip)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // While open or hovered, the arrow always takes the hover colour, whatever the field's state.
    painter.setBrush(QColor::fromRgb(open || hovered ? kArrow[kHover] : kArrow[state]));
    painter.drawPolygon(triangle, 3);
    painter.restore();
}

bool CMyDropEd::OpensList(const QKeyEvent& key) const {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_F4 && mods == Qt::NoModifier) return true;
    if ((key.key() == Qt::Key_Down || key.key() == Qt::Key_Up) && mods == Qt::AltModifier)
        return true;
    // Space opens the list only in drop-down-only mode; otherwise it is typed into the field.
    return dropDownOnly_ && key.key() == Qt::Key_Space && mods == Qt::NoModifier;
}

void CMyDropEd::keyPressEvent(QKeyEvent* event) {
    if (OpensList(*event)) {
        ToggleDropDown();
        return;
    }
    if (dropDownOnly_) {
        RefillPopup();
        // A row below 0 means the key does not step through the items, and it falls through to the
        // edit field.
        const int row = RowForKey(*event, items_, SelectedIndex(), CMySelWnd::kKeyPageRows);
        if (row >= 0) {
            // Stepping onto the row already selected is skipped, so no change is reported.
            if (row != SelectedIndex()) SelectItem(row, false);
            return;
        }
    }
    CMyEd::keyPressEvent(event);
}

intptr_t CMyDropEd::OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == kMsgRowChosen) {
        const QStringList& rows = popup_->Items();
        // wParam is the row index, checked against the popup's own items; an out-of-range row only
        // closes the list.
        if (wParam < static_cast<uintptr_t>(rows.size()))
            SetText(rows[static_cast<qsizetype>(wParam)]);
        popup_->hide();
        return 0;
    }
    if (msg == kMsgPopupFocusLost) {
        popup_->hide();
        update();  // the arrow points down again
        // Editing ends only when wParam is 0.
        if (wParam == 0) EndEditing();
        return 0;
    }
    return CMyEd::OnWindowMessage(msg, wParam, lParam);
}

}  // namespace quorvel
