// The grid from the keyboard: the current cell, its outline and the keys that move it.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "grid/my_lst_ctrl.h"
#include "widgets/focus_cue.h"

namespace quorvel {

namespace {

Qt::KeyboardModifiers Modifiers(const QKeyEvent& key) {
    // Without the keypad flag, the arrows and Home/End of the numeric keypad act like the plain
    // keys.
    return key.modifiers() & ~Qt::KeypadModifier;
}

}  // namespace

void CMyLstCtrl::SetCurrentCell(int row, int column) {
    // An unchanged cell causes no repaint.
    if (row == currentRow_ && column == currentColumn_) return;
    currentRow_ = row;
    currentColumn_ = column;
    update();
}

void CMyLstCtrl::EnsureCellVisible(int row, int column) {
    EnsureRowVisible(row);
    const ColumnInfo* info = model_.Column(column);
    if (info == nullptr) return;
    const int left = model_.ColumnLeft(column);
    const int right = left + info->Width;
    // A column left of the view is aligned to the view's left edge; one reaching past the right
    // edge is aligned to its right edge. Example: view 300, column at 500 and 400 wide gives
    // min(500, 600), so the left edge stays visible.
    if (left < xOffset_) {
        ScrollTo(left, yOffset_);
    } else if (right > xOffset_ + bodyRect_.width()) {
        ScrollTo(std::min(left, right - bodyRect_.width()), yOffset_);
    }
}

// Plain keys move the current cell and select its row alone, as a click does; with Ctrl
// they move it and leave the selection as it is.
bool CMyLstCtrl::MoveByKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = Modifiers(key);
    // Only Ctrl alone counts; Shift, Alt or Ctrl+Shift leave the key unhandled.
    const bool control = mods == Qt::ControlModifier;
    if (mods != Qt::NoModifier && !control) return false;
    const int rows = model_.RowCount(), columns = model_.ColumnCount();
    EnsureLayout();
    // One less than the visible rows, at least 1: a body 300 high with 28-pixel rows gives 10 - 1
    // = 9.
    const int page = std::max(1, bodyRect_.height() / std::max(1, rowHeight_) - 1);
    // With no current cell (-1) the move starts from row 0 and column 0.
    int row = std::clamp(currentRow_, 0, std::max(0, rows - 1));
    int column = std::clamp(currentColumn_, 0, std::max(0, columns - 1));
    switch (key.key()) {
        case Qt::Key_Up:
            --row;
            break;
        case Qt::Key_Down:
            // With no current row, Down lands on row 0 instead of skipping to row 1; Right does
            // the same for columns.
            row += currentRow_ < 0 ? 0 : 1;
            break;
        case Qt::Key_Left:
            --column;
            break;
        case Qt::Key_Right:
            column += currentColumn_ < 0 ? 0 : 1;
            break;
        case Qt::Key_PageUp:
            row -= page;
            break;
        case Qt::Key_PageDown:
            row += page;
            break;
        case Qt::Key_Home:
            (control ? row : column) = 0;
            break;
        case Qt::Key_End:
            (control ? row : column) = control ? rows - 1 : columns - 1;
            break;
        default:
            return false;
    }
    // On an empty grid the key is consumed, but nothing moves.
    if (rows == 0 || columns == 0) return true;
    row = std::clamp(row, 0, rows - 1);
    column = std::clamp(column, 0, columns - 1);
    SetCurrentCell(row, column);
    EnsureCellVisible(row, column);
    // A plain move selects its row only while editing is enabled.
    if (!control && editEnabled_) SelectRowByKey(row, false);
    return true;
}

bool CMyLstCtrl::ToggleByKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = Modifiers(key);
    if (key.key() != Qt::Key_Space || (mods != Qt::NoModifier && mods != Qt::ControlModifier))
        return false;
    // Space is consumed even when nothing is toggled.
    if (editEnabled_ && model_.RowAt(currentRow_) != nullptr) SelectRowByKey(currentRow_, true);
    return true;
}

bool CMyLstCtrl::ActivateByKey(const QKeyEvent& key) {
    const int code = key.key();
    if (Modifiers(key) != Qt::NoModifier ||
        (code != Qt::Key_Return && code != Qt::Key_Enter && code != Qt::Key_F2)) {
        return false;
    }
    // Enter, keypad Enter and F2 open the current cell only when it exists, after scrolling it
    // into view.
    if (model_.Cell(currentRow_, currentColumn_) != nullptr) {
        EnsureCellVisible(currentRow_, currentColumn_);
        OnCellActivated(currentRow_, currentColumn_);
    }
    return true;
}

void CMyLstCtrl::SelectRowByKey(int row, bool toggle) {
    CGridModel::Row* entry = model_.RowAt(row);
    // A locked row cannot be selected from the keyboard. The snapshot lets SelectionChanged
    // compare the old selection with the new one.
    if (entry == nullptr || entry->State.Locked) return;
    const std::vector<bool> before = Selection();
    if (toggle) {
        entry->State.Selected = !entry->State.Selected;
    } else {
        for (int r = 0; r < model_.RowCount(); ++r)
            model_.RowAt(r)->State.Selected = r == row;
    }
    SelectionChanged(before, false);
}

// Tab into the list puts the current cell on the first cell with an editor.
void CMyLstCtrl::focusInEvent(QFocusEvent* event) {
    if (model_.Cell(currentRow_, currentColumn_) == nullptr && model_.RowCount() > 0) {
        int column = 0;
        // Looks along row 0 for the first cell that opens an editor; with none, column 0 is used.
        while (column < model_.ColumnCount() && !CellOpensEditor(0, column))
            ++column;
        SetCurrentCell(0, column < model_.ColumnCount() ? column : 0);
    }
    // The outline is drawn only while the list has focus, so both gaining and losing focus
    // repaint.
    update();
    QWidget::focusInEvent(event);
}

void CMyLstCtrl::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void CMyLstCtrl::PaintCurrentCell(QPainter& painter) {
    if (!hasFocus() || model_.Cell(currentRow_, currentColumn_) == nullptr) return;
    painter.save();
    painter.setClipRect(bodyRect_);
    // The body clip keeps the ring off the header and the scroll bars when the cell is partly
    // scrolled out.
    DrawFocusRing(painter, QRectF(CellRect(currentRow_, currentColumn_)).adjusted(0, 0, 1, 1), 2);
    painter.restore();
}

}  // namespace quorvel
