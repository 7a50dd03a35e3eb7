/*
 * Adds in-place cell editing to the grid list. Three editor widgets (a drop-down list, a number
 * editor and a time editor) are created once, styled, and watched through an event filter. One of
 * them is placed over a cell when a press, double-click or activation opens it. The open edit
 * lives in edit_, which records the editor, the row id and position, and the text before editing;
 * committing or cancelling moves it to previous_ and clears it. Commit hides the editor and hands
 * the text to Write, which finds the row again by id, applies the lower limit, stores the text and
 * posts notices to the owner, while editors report their end, Enter and typed or set text through
 * window messages.
 */
#include "grid/my_edit_lst.h"

#include <QKeyEvent>
#include <cstdlib>
#include <string>

#include "widgets/control_messages.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_ed.h"
#include "widgets/my_time_ed.h"
#include "widgets/ui_scale.h"

namespace quorvel {

// strtod reads the longest numeric prefix of the trimmed text and yields 0 when there is none, so
// " 12.5kg" gives 12.5 and "abc" gives 0; the text reaches strtod through toStdString as UTF-8.
double LeadingNumber(const QString& text) {
    const std::string latin = text.trimmed().toStdString();
    return std::strtod(latin.c_str(), nullptr);
}

// Only number or time cells with lowerEnforced set are clamped; any other cell, or a value at or
// above the limit, keeps its text. Example: with lowerLimit 5 and isReal false, "3" becomes "5";
// with isReal true it becomes "5.00". Text with no leading number reads as 0, so it is replaced
// whenever the limit is above 0.
QString EnforceLowerLimit(const CellInfo& cell, const QString& text) {
    const CNumberRecord& number = cell.Kind.Number;
    if (!(cell.Kind.NumberKind || cell.Kind.TimeKind) || !number.lowerEnforced) return text;
    if (LeadingNumber(text) >= number.lowerLimit) return text;
    return number.isReal ? QString::asprintf("%.2f", number.lowerLimit)
                         : QString::asprintf("%d", static_cast<int>(number.lowerLimit));
}

CMyEditLst::CMyEditLst(QWidget* parent, int id)
    : CMyLstCtrl(parent, id),
      list_(new CMyInputCb(this, kListEditorId)),
      number_(new CMyEd(this, kNumberEditorId)),
      time_(new CMyTimeEd(this, kTimeEditorId)) {
    // One switches value is reused: the number and time editors differ only in end id, while the
    // list editor is also read-only and notifies with kListNotifyId when its text is set, which
    // OnWindowMessage uses to write a chosen item at once.
    CEdSwitches switches;
    switches.inPlace = true;
    switches.endOnEnter = true;
    switches.endId = kEndNumber;
    number_->SetSwitches(switches);
    switches.endId = kEndTime;
    time_->SetSwitches(switches);
    switches.endId = kEndList;
    switches.readOnly = true;
    switches.notifySet = true;
    switches.notifyId = kListNotifyId;
    list_->SetSwitches(switches);
    list_->SetDropDownOnly(true);
    // The filter routes each editor's key presses and shortcut overrides through eventFilter, so
    // Escape and Tab reach this list while an editor has the focus.
    for (CMyEd* editor : {static_cast<CMyEd*>(list_), number_, static_cast<CMyEd*>(time_)})
        editor->installEventFilter(this);
    StyleEditors();
}

void CMyEditLst::StyleEditors() {
    // Each editor gets the same scaled font; only the insets differ, with the list editor narrower
    // on the right.
    const auto style = [](CMyEd& editor, int left, int right) {
        editor.SetFont(g_FontFace, ScaleXY(18), 400);
        CEdLook look = editor.Look();
        look.insetLeft = left;
        look.insetRight = right;
        editor.SetLook(look);
    };
    style(*list_, ScaleX(8), ScaleX(4));
    style(*number_, ScaleX(8), ScaleX(8));
    style(*time_, ScaleX(8), ScaleX(8));
}

// Maps the end id an editor sends with kMsgEditEnded back to that editor; an unknown id gives
// nullptr and the message is then ignored.
CMyEd* CMyEditLst::EditorForEnd(uintptr_t endId) const {
    switch (endId) {
        case kEndNumber:
            return number_;
        case kEndList:
            return list_;
        case kEndTime:
            return time_;
        default:
            return nullptr;
    }
}

// The row is scrolled into view before measuring, so the cell rectangle reflects the new offset.
// The record keeps the row's id as well as its index so Write can find the row again if rows move,
// and the editor is clipped to the body so it stays off the header and scroll bars.
void CMyEditLst::Begin(CMyEd& editor, const CHitInfo& hit) {
    EnsureRowVisible(hit.Row);
    const CGridModel::Row* row = Model().RowAt(hit.Row);
    edit_ = {&editor, row->Id, hit.Row, hit.Column, Model().GetCellText(hit.Row, hit.Column)};
    editor.setAccessibleName(Model().Column(hit.Column)->Header);
    editor.setGeometry(CellRect(hit.Row, hit.Column).intersected(BodyRect()));
    editor.show();
    editor.raise();
}

// A left press opens the list editor only on editable list cells; when the cell asks for it the
// drop-down opens at once, after the editor takes the focus, otherwise the editor begins a plain
// edit.
void CMyEditLst::OnBodyPress(const CHitInfo& hit) {
    const CellInfo* cell = Model().Cell(hit.Row, hit.Column);
    if (cell == nullptr || !cell->Kind.ListKind || !CellEditable(hit.Row, hit.Column)) return;
    list_->SetItems(cell->Kind.Items);
    list_->SetText(cell->Text, true, true);
    Begin(*list_, hit);
    if (cell->Kind.OpenDropDown) {
        list_->setFocus(Qt::OtherFocusReason);
        list_->ToggleDropDown();
    } else {
        list_->BeginEdit();
    }
}

// A double-click opens the number editor on number cells and the time editor on time cells, number
// taking precedence; the cell's number record supplies the limits, and selecting all lets typing
// replace the text.
void CMyEditLst::OnBodyDoubleClick(const CHitInfo& hit) {
    const CellInfo* cell = Model().Cell(hit.Row, hit.Column);
    if (cell == nullptr || !CellEditable(hit.Row, hit.Column)) return;
    CMyEd* editor = cell->Kind.NumberKind ? number_ : cell->Kind.TimeKind ? time_ : nullptr;
    if (editor == nullptr) return;
    editor->SetNumberRecord(cell->Kind.Number);
    editor->SetText(cell->Text, true, true);
    Begin(*editor, hit);
    editor->BeginEdit();
    editor->SelectAll();
}

bool CMyEditLst::CellOpensEditor(int row, int column) const {
    const CellInfo* cell = Model().Cell(row, column);
    return cell != nullptr && CellEditable(row, column) &&
           (cell->Kind.ListKind || cell->Kind.NumberKind || cell->Kind.TimeKind);
}

// Activation commits any open edit first, then opens the cell's editor by replaying the matching
// mouse path with a body hit at coordinates 0,0.
void CMyEditLst::OnCellActivated(int row, int column) {
    if (!CellOpensEditor(row, column)) return;
    CommitEdit();
    const CHitInfo hit{kHitBody, row, column, 0, 0};
    if (Model().Cell(row, column)->Kind.ListKind) {
        OnBodyPress(hit);
    } else {
        OnBodyDoubleClick(hit);
    }
}

// Row and column are read before CommitEdit clears edit_. Cells are scanned in row-major order
// from the one after or before the edited cell: with 4 columns, row 2 column 3 going forward
// starts at index 12, which is row 3 column 0. The scan stops at either end without wrapping, and
// when no cell opens an editor nothing more happens.
void CMyEditLst::EditNextCell(bool forward) {
    const int row = edit_.Row, column = edit_.Column;
    CommitEdit();
    const int columns = ColumnCount();
    const int step = forward ? 1 : -1;
    for (int at = row * columns + column + step; at >= 0 && at < RowCount() * columns; at += step) {
        if (!CellOpensEditor(at / columns, at % columns)) continue;
        SetCurrentCell(at / columns, at % columns);
        EnsureCellVisible(at / columns, at % columns);
        OnCellActivated(at / columns, at % columns);
        return;
    }
}

// The keypad modifier is masked out so keys from the keypad compare equal. Tab and Shift+Tab are
// consumed even when no edit is open, so they do not move the focus on their own.
bool CMyEditLst::EditorKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        // The list takes the focus first, so hiding the editor hands it nowhere else.
        setFocus(Qt::OtherFocusReason);
        CancelEdit();
        return true;
    }
    const bool tab = key.key() == Qt::Key_Tab && mods == Qt::NoModifier;
    const bool backTab =
        key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
    if (!tab && !backTab) return false;
    if (Editing()) EditNextCell(tab);
    return true;
}

bool CMyEditLst::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses and shortcut overrides on widgets are looked at; everything else passes
    // through to the editors.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key || watched == nullptr || !watched->isWidgetType()) return false;
    const auto& keyEvent = *static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // An open editor keeps Escape from the window, which would ask to close.
        if (keyEvent.key() != Qt::Key_Escape) return false;
        event->accept();
        return true;
    }
    return EditorKey(keyEvent);
}

void CMyEditLst::OnCellRewritten(int row, int column) {
    // The program's text wins over an edit of the same cell.
    if (Editing() && edit_.Row == row && edit_.Column == column) CancelEdit();
}

// Cancelling keeps the row and column in previous_ for PreviousEditRow and PreviousEditColumn, and
// writes nothing to the model; the list editor's popup is hidden along with the editor.
void CMyEditLst::CancelEdit() {
    CMyEd* editor = edit_.Editor;
    if (editor == nullptr) return;
    previous_ = edit_;
    edit_ = {};
    if (editor == list_) list_->Popup().hide();
    editor->hide();
}

void CMyEditLst::CommitEdit() {
    if (edit_.Editor != nullptr) Commit(*edit_.Editor);
}

// An editor that is not the open one is ignored, which keeps a late end message from committing
// twice. edit_ is cleared before anything is hidden, the focus returns to the list only if the
// editor had it, and Write then stores the text.
void CMyEditLst::Commit(CMyEd& editor) {
    if (edit_.Editor != &editor) return;
    const CEdit edit = edit_;
    previous_ = edit;
    edit_ = {};
    const QString typed = editor.ReadText();
    const bool hadFocus = editor.hasFocus();
    if (&editor == list_) list_->Popup().hide();
    editor.hide();
    if (hadFocus) setFocus(Qt::OtherFocusReason);
    Write(edit, typed);
}

// Returns true without writing when the text is unchanged. Otherwise the clamped text is stored,
// the content listener runs, and each dependent notice from the model's second rule is posted with
// its column and value; a committed message with row and column follows only for columns marked
// NotifyChange.
bool CMyEditLst::Write(const CEdit& edit, const QString& typed) {
    // Rows may have moved since the edit began; only the same row takes the text.
    const int row = Model().FindRow(edit.RowId, edit.Row);
    const CellInfo* cell = Model().Cell(row, edit.Column);
    if (cell == nullptr) return false;
    if (typed == edit.Before) return true;
    const QString text = EnforceLowerLimit(*cell, typed);
    MutableModel().SetCellText(text, row, edit.Column);
    NoteContentChanged();
    std::vector<CGridModel::CDependentNotice> notices;
    Model().SecondRule(edit.Column, text, &notices);
    for (const auto& notice : notices)
        PostToOwner(kMsgDependentRule, static_cast<uintptr_t>(notice.Column), notice.Value);
    if (Model().Column(edit.Column)->NotifyChange)
        PostToOwner(kMsgCellCommitted, static_cast<uintptr_t>(row), edit.Column);
    update();
    return true;
}

intptr_t CMyEditLst::OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case kMsgEditEnded: {
            // An editor re-shown for a newer edit since it posted this has nothing to end.
            CMyEd* editor = EditorForEnd(wParam);
            if (editor != nullptr && !editor->isVisible()) Commit(*editor);
            return 0;
        }
        // Enter commits only an open editor that is still visible.
        case kMsgEnterPressed:
            if (edit_.Editor != nullptr && edit_.Editor->isVisible()) Commit(*edit_.Editor);
            return 0;
        case kMsgTextTyped:
        case kMsgTextSet:
            // Each item chosen in the list editor is written while the edit stays open; Before is
            // then refreshed from the model so the final commit finds no change and writes nothing
            // again.
            if (wParam == kListNotifyId && edit_.Editor == list_) {
                const QString text = list_->ReadText();
                if (Write(edit_, text)) edit_.Before = Model().GetCellText(edit_.Row, edit_.Column);
            }
            return 0;
        default:
            return CMyLstCtrl::OnWindowMessage(msg, wParam, lParam);
    }
}

}  // namespace quorvel
