/*
 * Implements the base grid control: it owns a grid model, keeps header, body and scroll bar
 * rectangles in a lazily rebuilt layout, and turns mouse, wheel and key input into scrolling, row
 * selection, check toggling, clipboard copy and paste, and calls to hooks a derived class
 * overrides. Operations that change rows call OnRowsChanging first, and cell writes call
 * OnCellRewritten, so an edit can be dropped before the model changes under it. Clicks, scrolls,
 * double-clicks and resizes call BeforeClick first. Geometry getters call EnsureLayout, which
 * recomputes only after Relayout marks the layout dirty, and changes are reported through the
 * content listener and messages posted to the owner.
 */
#include "grid/my_lst_ctrl.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "widgets/control_messages.h"
#include "widgets/lang_text.h"
#include "widgets/window_id.h"

namespace quorvel {

namespace {

// Text ids looked up through LangText for the context menu labels.
constexpr int kTextCopy = 176;
constexpr int kTextPaste = 177;
// Rows scrolled per wheel notch.
constexpr int kWheelRows = 2;

// The UTF-8 fallback is used when LangText gives an empty text for the id.
QString MenuText(int id, const char* fallback) {
    const QString text = LangText(id);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

}  // namespace

// The control paints opaquely, takes the focus by click and by Tab, and attaches itself to the
// parent under id only when a parent is given.
CMyLstCtrl::CMyLstCtrl(QWidget* parent, int id) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    SetTextColor(QColor(86, 86, 86));
    checkBox_.Set(PicturePath(QStringLiteral("CheckBox.png")), 4);
    if (parent != nullptr) {
        AttachControl(this, parent, id);
    }
}

CMyLstCtrl::~CMyLstCtrl() = default;

// Only marks the layout dirty; the rectangles are rebuilt by the next EnsureLayout, so several
// changes in a row cost one layout.
void CMyLstCtrl::Relayout(bool redraw) {
    layoutDirty_ = true;
    if (redraw) update();
}

// OnRowsChanging runs before the model is touched, so an open edit is dropped even when adding
// fails; the layout is marked dirty only when the model returns 0.
int CMyLstCtrl::AddColumn(int index, const QString& header, bool redraw) {
    OnRowsChanging();
    const int result = model_.AddColumn(index, header);
    if (result == 0) Relayout(redraw);
    return result;
}

int CMyLstCtrl::SetColumnHeader(const QString& text, int column, bool redraw) {
    const int result = model_.SetColumnHeader(text, column);
    if (result == 0 && redraw) update();
    return result;
}

int CMyLstCtrl::SetColumn(int column, const ColumnInfo& info, bool redraw) {
    const int result = model_.SetColumn(column, info);
    if (result == 0) Relayout(redraw);
    return result;
}

int CMyLstCtrl::SetColumnItems(int column, const QStringList& items) {
    return model_.SetColumnItems(column, items);
}

int CMyLstCtrl::SetColumnLocked(int column, bool locked, bool redraw) {
    const int result = model_.SetColumnLocked(column, locked);
    if (result == 0 && redraw) update();
    return result;
}

// A negative index is refused with -3 before any hook runs; otherwise the new row takes the
// default row height rowHeight_.
int CMyLstCtrl::InsertRow(int index) {
    if (index < 0) return -3;
    OnRowsChanging();
    const int result = model_.InsertRow(index, rowHeight_);
    Relayout();
    NoteContentChanged();
    return result;
}

// A missing row gives -3 for a negative index and -4 otherwise, with no hook called.
int CMyLstCtrl::DeleteRow(int index) {
    if (model_.RowAt(index) == nullptr) return index < 0 ? -3 : -4;
    OnRowsChanging();
    const int result = model_.DeleteRow(index);
    Relayout();
    NoteContentChanged();
    return result;
}

// Besides emptying the model, scrolling returns to the origin and the marked row and current cell
// are reset to -1, since the rows they named are gone.
void CMyLstCtrl::DeleteAllRows() {
    OnRowsChanging();
    model_.DeleteAllRows();
    xOffset_ = 0;
    yOffset_ = 0;
    markedRow_ = -1;
    currentRow_ = -1;
    currentColumn_ = -1;
    Relayout();
    NoteContentChanged();
}

// The rewrite hook runs only for an existing cell and before the model changes, so a derived class
// can cancel an edit of that cell first.
int CMyLstCtrl::SetCellText(const QString& text, int row, int column, bool redraw) {
    if (model_.Cell(row, column) != nullptr) OnCellRewritten(row, column);
    const int result = model_.SetCellText(text, row, column);
    if (result == 0) NoteContentChanged();
    if (result == 0 && redraw) update();
    return result;
}

int CMyLstCtrl::SetCellDisabled(int row, int column, bool disabled, bool redraw) {
    CellInfo* cell = model_.Cell(row, column);
    if (cell == nullptr) return -1;
    cell->Disabled = disabled;
    if (redraw) update();
    return 0;
}

// A locked row is skipped by ClickRow and CellEditable; the list always repaints here.
int CMyLstCtrl::SetRowLocked(int row, bool locked) {
    CGridModel::Row* entry = model_.RowAt(row);
    if (entry == nullptr) return -1;
    entry->State.Locked = locked;
    update();
    return 0;
}

bool CMyLstCtrl::IsRowSelected(int row) const {
    const CGridModel::Row* entry = model_.RowAt(row);
    return entry != nullptr && entry->State.Selected;
}

// Mirroring copies the new selection into the first column's check boxes when that option is set.
void CMyLstCtrl::SetRowSelected(int row, bool selected, bool redraw) {
    CGridModel::Row* entry = model_.RowAt(row);
    if (entry == nullptr) return;
    entry->State.Selected = selected;
    MirrorSelection();
    if (redraw) update();
}

// Repaints only when the marked row actually changes.
void CMyLstCtrl::SetMarkedRow(int row, bool redraw) {
    if (row == markedRow_) return;
    markedRow_ = row;
    if (redraw) update();
}

void CMyLstCtrl::NoteContentChanged() {
    if (contentListener_) contentListener_();
}

void CMyLstCtrl::SetEditEnabled(bool on) {
    editEnabled_ = on;
    update();
}

void CMyLstCtrl::SetOptions(const CLstOptions& options) {
    options_ = options;
    Relayout();
}

void CMyLstCtrl::SetHeaderHeight(int height) {
    // The header height is kept at least kBorder, so the body starts no higher than the inner
    // border.
    headerHeight_ = std::max(height, kBorder);
    Relayout();
}

// Editing must be enabled and the row, column and cell must all exist; a locked row or column or a
// disabled cell makes it not editable.
bool CMyLstCtrl::CellEditable(int row, int column) const {
    const CGridModel::Row* entry = model_.RowAt(row);
    const ColumnInfo* info = model_.Column(column);
    const CellInfo* cell = model_.Cell(row, column);
    return editEnabled_ && entry != nullptr && info != nullptr && cell != nullptr &&
           !entry->State.Locked && !info->Locked && !cell->Disabled;
}

// Messages go to the explicit target when set, otherwise to the parent widget if it is a message
// target; with neither they are dropped.
void CMyLstCtrl::PostToOwner(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    CMessageTarget* target =
        target_ != nullptr ? target_ : dynamic_cast<CMessageTarget*>(parentWidget());
    if (target != nullptr) target->Post(msg, wParam, lParam);
}

// ---- Layout and hit test ----

void CMyLstCtrl::EnsureLayout() {
    // The body starts at headerHeight_ from the widget's top, with the header filling the inner
    // area above it. The need for scroll bars is decided twice because each bar narrows the room
    // for the other: a body 300 wide and 200 high with content 290 wide and 250 high and bar 16
    // needs a vertical bar, then 290 > 284 adds a horizontal one, and the second height check
    // keeps the vertical. Offsets are then clamped so a shrink leaves no view scrolled past the
    // content.
    if (!layoutDirty_) return;
    const QRect inner = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    headerRect_ =
        QRect(inner.left(), inner.top(), inner.width(), std::max(0, headerHeight_ - inner.top()));
    const QRect body(inner.left(), headerHeight_, inner.width(),
                     std::max(0, inner.bottom() + 1 - headerHeight_));
    const int contentWidth = model_.TotalWidth();
    const int contentHeight = model_.TotalHeight();
    const int bar = scrollBarSize_;
    bool needV = contentHeight > body.height();
    const bool needH = contentWidth > body.width() - (needV ? bar : 0);
    needV = contentHeight > body.height() - (needH ? bar : 0);
    bodyRect_ = body.adjusted(0, 0, needV ? -bar : 0, needH ? -bar : 0);
    vScroll_.Set(
        needV ? QRect(bodyRect_.right() + 1, bodyRect_.top(), bar, bodyRect_.height()) : QRect(),
        contentHeight, bodyRect_.height());
    hScroll_.Set(
        needH ? QRect(bodyRect_.left(), bodyRect_.bottom() + 1, bodyRect_.width(), bar) : QRect(),
        contentWidth, bodyRect_.width());
    xOffset_ = std::clamp(xOffset_, 0, hScroll_.Present() ? hScroll_.MaxOffset() : 0);
    yOffset_ = std::clamp(yOffset_, 0, vScroll_.Present() ? vScroll_.MaxOffset() : 0);
    layoutDirty_ = false;
}

QRect CMyLstCtrl::HeaderRect() {
    EnsureLayout();
    return headerRect_;
}

QRect CMyLstCtrl::BodyRect() {
    EnsureLayout();
    return bodyRect_;
}

const CGridScrollBar& CMyLstCtrl::HScroll() {
    EnsureLayout();
    return hScroll_;
}

const CGridScrollBar& CMyLstCtrl::VScroll() {
    EnsureLayout();
    return vScroll_;
}

// Gives an empty rectangle for a missing row or column; otherwise the cell's content position
// shifted by the scroll offsets, which may lie partly or wholly outside the body.
QRect CMyLstCtrl::CellRect(int row, int column) {
    EnsureLayout();
    const ColumnInfo* info = model_.Column(column);
    const CGridModel::Row* entry = model_.RowAt(row);
    if (info == nullptr || entry == nullptr) return QRect();
    return QRect(bodyRect_.left() + model_.ColumnLeft(column) - xOffset_,
                 bodyRect_.top() + model_.RowTop(row) - yOffset_, info->Width, entry->State.Height);
}

// Offsets are clamped to the scroll range and an unchanged result does nothing; otherwise
// BeforeClick runs first so an open edit ends before the cells move under it.
void CMyLstCtrl::ScrollTo(int xOffset, int yOffset) {
    EnsureLayout();
    const int x = std::clamp(xOffset, 0, hScroll_.MaxOffset());
    const int y = std::clamp(yOffset, 0, vScroll_.MaxOffset());
    if (x == xOffset_ && y == yOffset_) return;
    BeforeClick();
    xOffset_ = x;
    yOffset_ = y;
    update();
}

// Scrolls the least distance: to the row's top when it is above the view, or so its bottom, taken
// from RowTop(row + 1), meets the body's bottom. Example: a body 200 high at offset 0 and a row
// spanning 180 to 220 scrolls to 20.
void CMyLstCtrl::EnsureRowVisible(int row) {
    EnsureLayout();
    if (model_.RowAt(row) == nullptr) return;
    const int top = model_.RowTop(row);
    const int bottom = model_.RowTop(row + 1);
    if (top < yOffset_) {
        ScrollTo(xOffset_, top);
    } else if (bottom > yOffset_ + bodyRect_.height()) {
        ScrollTo(xOffset_, bottom - bodyRect_.height());
    }
}

// Points outside the widget, or a grid with no columns, give kHitNone with row and column -1.
// Header and body hits are turned into content coordinates by adding the scroll offsets, and the
// body counts only when rows exist.
CHitInfo CMyLstCtrl::HitTest(int x, int y) {
    EnsureLayout();
    CHitInfo hit{kHitNone, -1, -1, x, y};
    if (!rect().contains(x, y) || model_.ColumnCount() == 0) return hit;
    if (headerRect_.contains(x, y)) {
        hit.Kind = kHitHeader;
        hit.Column = model_.ColumnAtX(x - headerRect_.left() + xOffset_);
    } else if (bodyRect_.contains(x, y) && model_.RowCount() > 0) {
        hit.Kind = kHitBody;
        hit.Row = model_.RowAtY(y - bodyRect_.top() + yOffset_);
        hit.Column = model_.ColumnAtX(x - bodyRect_.left() + xOffset_);
    } else if (hScroll_.Present() && hScroll_.Track().contains(x, y)) {
        hit.Kind = kHitHScroll;
    } else if (vScroll_.Present() && vScroll_.Track().contains(x, y)) {
        hit.Kind = kHitVScroll;
    }
    return hit;
}

// Keeps the last two hits, the earlier one in previousHit_.
void CMyLstCtrl::RecordHit(const CHitInfo& hit) {
    previousHit_ = lastHit_;
    lastHit_ = hit;
}

// ---- Mouse ----

bool CMyLstCtrl::PressScrollBar(CGridScrollBar& bar, const QPoint& point, bool vertical) {
    // A press on the thumb starts a drag from the current offset. Example for the track: with a
    // body 200 high, a press below the thumb asks for the offset plus 200, which ScrollTo clamps.
    int& offset = vertical ? yOffset_ : xOffset_;
    const QRect thumb = bar.Thumb(offset);
    if (thumb.contains(point)) {
        bar.BeginDrag(bar.Along(point), offset);
        return true;
    }
    // A press on the track pages toward the pointer.
    const int page = vertical ? bodyRect_.height() : bodyRect_.width();
    const bool before = bar.Along(point) < bar.Along(thumb.topLeft());
    const int target = offset + (before ? -page : page);
    if (vertical) {
        ScrollTo(xOffset_, target);
    } else {
        ScrollTo(target, yOffset_);
    }
    return true;
}

// Scroll bar presses work even when editing is disabled; other presses need it. Focus and the
// current cell are set before OnBodyPress, so an editor opens on the cell just made current; only
// the left button reaches OnBodyPress, and the right button opens the context menu.
void CMyLstCtrl::mousePressEvent(QMouseEvent* event) {
    BeforeClick();
    const QPoint point = event->position().toPoint();
    const CHitInfo hit = HitTest(point.x(), point.y());
    if (event->button() == Qt::LeftButton && hit.Kind == kHitVScroll) {
        PressScrollBar(vScroll_, point, true);
        return;
    }
    if (event->button() == Qt::LeftButton && hit.Kind == kHitHScroll) {
        PressScrollBar(hScroll_, point, false);
        return;
    }
    if (!editEnabled_) return;
    setFocus(Qt::MouseFocusReason);
    RecordHit(hit);
    if (hit.Kind != kHitBody) return;
    SetCurrentCell(hit.Row, hit.Column);
    if (event->button() == Qt::LeftButton) OnBodyPress(hit);
    if (event->button() == Qt::RightButton) OpenContextMenu(event->globalPosition().toPoint());
}

void CMyLstCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (vScroll_.Dragging()) {
        ScrollTo(xOffset_, vScroll_.DragTo(vScroll_.Along(point)));
    } else if (hScroll_.Dragging()) {
        ScrollTo(hScroll_.DragTo(hScroll_.Along(point)), yOffset_);
    }
}

// Releasing the left button ends any drag; otherwise a release on a body row performs the row
// click, with Ctrl toggling the row instead of replacing the selection, so selection changes on
// release while editors open on press.
void CMyLstCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (vScroll_.Dragging() || hScroll_.Dragging()) {
        vScroll_.EndDrag();
        hScroll_.EndDrag();
        update();
        return;
    }
    if (!editEnabled_) return;
    const QPoint point = event->position().toPoint();
    const CHitInfo hit = HitTest(point.x(), point.y());
    if (hit.Kind == kHitBody && hit.Row >= 0)
        ClickRow(hit, event->modifiers().testFlag(Qt::ControlModifier));
}

// BeforeClick runs before the checks, so a double-click commits an open edit even when editing is
// disabled.
void CMyLstCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    BeforeClick();
    if (!editEnabled_ || event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    const CHitInfo hit = HitTest(point.x(), point.y());
    RecordHit(hit);
    if (hit.Kind == kHitBody && hit.Row >= 0) OnBodyDoubleClick(hit);
}

// wheel_ gathers angle deltas and returns whole notches; each notch scrolls kWheelRows rows, so
// one notch up with rows 20 high moves the offset up by 40. With no vertical bar the wheel scrolls
// sideways.
void CMyLstCtrl::wheelEvent(QWheelEvent* event) {
    if (!editEnabled_) return;
    const int notches = wheel_.Add(event->angleDelta().y());
    if (notches == 0) return;
    EnsureLayout();
    const int step = notches * kWheelRows * rowHeight_;
    if (vScroll_.Present()) {
        ScrollTo(xOffset_, yOffset_ - step);
    } else if (hScroll_.Present()) {
        ScrollTo(xOffset_ - step, yOffset_);
    }
}

// An open edit is committed before the layout is marked dirty, since the editor was placed by the
// old layout.
void CMyLstCtrl::resizeEvent(QResizeEvent* event) {
    BeforeClick();
    Relayout();
    QWidget::resizeEvent(event);
}

// ---- Selection ----

void CMyLstCtrl::ToggleCheck(int row, int column) {
    CellInfo* cell = model_.Cell(row, column);
    cell->Checked = !cell->Checked;
    cell->Text = cell->Checked ? kCheckTrue : kCheckFalse;
    model_.ApplyFirstRule(row, column, cell->Text);
}

// Runs only with FirstColumnMirrors set and a check column first; each row's first cell then shows
// whether the row is selected.
void CMyLstCtrl::MirrorSelection() {
    const ColumnInfo* first = model_.Column(0);
    if (!options_.FirstColumnMirrors || first == nullptr || !first->Kind.CheckKind) return;
    for (int row = 0; row < model_.RowCount(); ++row) {
        CellInfo* cell = model_.Cell(row, 0);
        cell->Checked = model_.RowAt(row)->State.Selected;
        cell->Text = cell->Checked ? kCheckTrue : kCheckFalse;
    }
}

// A locked row or column ignores the click. Ctrl toggles the clicked row's selection; a click on
// an enabled check cell toggles the check; a plain click elsewhere selects only the clicked row,
// or clears all when DeselectOnClick is set and the row was selected. The before snapshot lets
// SelectionChanged react only to a real change or a toggled check.
void CMyLstCtrl::ClickRow(const CHitInfo& hit, bool control) {
    CGridModel::Row* clicked = model_.RowAt(hit.Row);
    const ColumnInfo* column = model_.Column(hit.Column);
    if (clicked->State.Locked || (column != nullptr && column->Locked)) return;
    const std::vector<bool> before = Selection();

    const CellInfo* cell = model_.Cell(hit.Row, hit.Column);
    const bool checkCell = cell != nullptr && cell->Kind.CheckKind && !cell->Disabled;
    bool checkToggled = false;
    if (control) {
        clicked->State.Selected = !clicked->State.Selected;
    }
    if (checkCell) {
        ToggleCheck(hit.Row, hit.Column);
        checkToggled = true;
    } else if (!control) {
        const bool deselect = options_.DeselectOnClick && clicked->State.Selected;
        for (int row = 0; row < model_.RowCount(); ++row)
            model_.RowAt(row)->State.Selected = false;
        clicked->State.Selected = !deselect;
    }
    SelectionChanged(before, checkToggled);
}

std::vector<bool> CMyLstCtrl::Selection() const {
    std::vector<bool> selected;
    selected.reserve(static_cast<size_t>(model_.RowCount()));
    for (int row = 0; row < model_.RowCount(); ++row)
        selected.push_back(model_.RowAt(row)->State.Selected);
    return selected;
}

// Mirroring runs before the comparison, and kMsgRowChosen is posted only for a changed selection
// with NotifySelection set.
void CMyLstCtrl::SelectionChanged(const std::vector<bool>& before, bool repaint) {
    MirrorSelection();
    const bool changed = before != Selection();
    if (changed || repaint) update();
    if (changed && options_.NotifySelection) PostToOwner(kMsgRowChosen, 0, 0);
}

// ---- Clipboard, menu and keys ----

int CMyLstCtrl::CopySelectedRows() {
    // Returns -1 when nothing is selected or there is no clipboard; otherwise the model's text of
    // the selected rows replaces the clipboard text.
    if (!model_.AnySelected()) return -1;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return -1;
    clipboard->setText(model_.SelectedRowsText());
    return 0;
}

// Returns -1 without a clipboard and -2 without text. The rows hook runs only for non-empty text;
// the model appends at most kMaxPasteRows rows and reports how many were added, and layout and
// listener run only when some were.
int CMyLstCtrl::PasteRows() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return -1;
    const QMimeData* mime = clipboard->mimeData();
    if (mime == nullptr || !mime->hasText()) return -2;
    const QString text = mime->text();
    if (!text.isEmpty()) OnRowsChanging();
    int added = 0;
    const int result = model_.AppendPastedText(text, CGridModel::kMaxPasteRows, rowHeight_, &added);
    if (added > 0) {
        Relayout();
        NoteContentChanged();
    }
    return result;
}

void CMyLstCtrl::RunCommand(int command) {
    if (command == kCmdCopy) CopySelectedRows();
    if (command == kCmdPaste) PasteRows();
}

// Each call replaces the previous menu; every action carries its command and runs it through
// RunCommand when triggered, with built-in labels used when LangText has none.
void CMyLstCtrl::OpenContextMenu(const QPoint& global) {
    menu_ = std::make_unique<QMenu>(this);
    const std::pair<int, QString> entries[] = {{kCmdCopy, MenuText(kTextCopy, "复制")},
                                               {kCmdPaste, MenuText(kTextPaste, "粘贴")}};
    for (const auto& [command, text] : entries) {
        QAction* action = menu_->addAction(text);
        action->setData(command);
        QObject::connect(action, &QAction::triggered, this,
                         [this, id = command] { RunCommand(id); });
    }
    menu_->popup(global);
}

// Escape is not among them: outside an edit it is the window's, which asks to close.
bool CMyLstCtrl::SwallowedKey(const QKeyEvent& key) const {
    return key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Paste) ||
           key.matches(QKeySequence::SelectAll) || key.matches(QKeySequence::Cut) ||
           key.key() == Qt::Key_Delete;
}

// Accepting the override makes Qt deliver the key as a key press, where keyPressEvent handles it.
bool CMyLstCtrl::event(QEvent* event) {
    // The grid's keys are never taken by a shortcut of the window around it.
    if (event->type() == QEvent::ShortcutOverride &&
        SwallowedKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return CMessageWindow<QWidget>::event(event);
}

// Copy and paste come first; then movement, check toggling and activation are tried in turn,
// stopping at the first that handles the key. Keys named by SwallowedKey that nothing handled,
// such as Cut or Delete, are dropped instead of passed to QWidget.
void CMyLstCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedRows();
    } else if (event->matches(QKeySequence::Paste)) {
        PasteRows();
    } else if (MoveByKey(*event) || ToggleByKey(*event) || ActivateByKey(*event)) {
        return;
    } else if (!SwallowedKey(*event)) {
        QWidget::keyPressEvent(event);
    }
}

}  // namespace quorvel
