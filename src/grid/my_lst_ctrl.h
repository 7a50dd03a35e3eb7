#pragma once

#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

#include "grid/font_set_lst.h"
#include "grid/grid_model.h"
#include "grid/grid_scroll_bar.h"
#include "widgets/picture.h"
#include "widgets/wheel_notches.h"
#include "widgets/window_message.h"

class QMenu;

namespace quorvel {

// Where a point of the grid lies.
enum HitKind : int {
    kHitHeader = 1,
    kHitBody = 5,
    kHitHScroll = 6,
    kHitVScroll = 7,
    kHitNone = 8,
};

struct CHitInfo {
    int Kind = kHitNone;
    int Row = -1;
    int Column = -1;
    int X = 0;
    int Y = 0;
};

// Switches of the grid's behaviour and look.
struct CLstOptions {
    bool HighlightSelection = true;   // selected rows are filled with the selection colour
    bool DeselectOnClick = false;     // a click on the only selected row deselects it
    bool FirstColumnMirrors = false;  // a first check column shows which rows are selected
    bool NotifySelection = false;     // a selection change by a click posts 7047
    bool GradientHeader = false;      // the header is a vertical gradient
    bool EmptyGridLines = false;      // rows are ruled on below the last row
    QString Title;                    // drawn in the header's top-left corner when set
};

// The owner-drawn grid of the step list: columns, rows and cells, painting, scrolling,
// row selection, the context menu and the clipboard.
class CMyLstCtrl : public CMessageWindow<QWidget>, public CFontSetLst {
public:
    static constexpr int kBorder = 1;
    static constexpr int kDefaultHeaderHeight = 88;
    static constexpr int kDefaultRowHeight = 28;
    static constexpr int kTitleBand = 28;  // header cells' band when a title is set
    static constexpr int kCmdCopy = 2265;
    static constexpr int kCmdPaste = 2266;

    explicit CMyLstCtrl(QWidget* parent = nullptr, int id = 0);
    ~CMyLstCtrl() override;

    // Structure; the codes are those of CGridModel.
    int AddColumn(int index, const QString& header, bool redraw = true);
    int SetColumnHeader(const QString& text, int column, bool redraw = true);
    int SetColumn(int column, const ColumnInfo& info, bool redraw = true);
    int SetColumnItems(int column, const QStringList& items);
    int SetColumnLocked(int column, bool locked, bool redraw = true);
    int InsertRow(int index);
    int DeleteRow(int index);
    void DeleteAllRows();
    int SetCellText(const QString& text, int row, int column, bool redraw = true);
    QString GetCellText(int row, int column) const { return model_.GetCellText(row, column); }
    int SetCellDisabled(int row, int column, bool disabled, bool redraw = true);
    int SetRowLocked(int row, bool locked);
    const CGridModel& Model() const { return model_; }
    int ColumnCount() const { return model_.ColumnCount(); }
    int RowCount() const { return model_.RowCount(); }

    // Text rules (rule 0 disables dependents, rule 1 tells the owner with 7050).
    void SetDependents(int rule, int column, std::vector<int> dependents) {
        model_.SetDependents(rule, column, std::move(dependents));
    }
    void SetTextValue(const QString& text, int value) { model_.SetTextValue(text, value); }

    // Selection.
    bool IsRowSelected(int row) const;
    void SetRowSelected(int row, bool selected, bool redraw = true);

    // The row of a running program's step: drawn with a bar and a fill of its own, apart
    // from the selection, which the operator keeps. -1: none.
    void SetMarkedRow(int row, bool redraw = true);
    int MarkedRow() const { return markedRow_; }

    // Called after rows or cell texts changed, by the program or the operator.
    void SetContentListener(std::function<void()> listener) {
        contentListener_ = std::move(listener);
    }

    CHitInfo HitTest(int x, int y);
    const CHitInfo& LastHit() const { return lastHit_; }

    // -1 when no row is selected (the clipboard is left as it was).
    int CopySelectedRows();
    // -1 clipboard not available, -2 no text on it, -3 empty text, -4 no complete line.
    int PasteRows();

    bool EditEnabled() const { return editEnabled_; }
    void SetEditEnabled(bool on);
    const CLstOptions& Options() const { return options_; }
    void SetOptions(const CLstOptions& options);
    int HeaderHeight() const { return headerHeight_; }
    void SetHeaderHeight(int height);
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int height) { rowHeight_ = height; }
    int ScrollBarSize() const { return scrollBarSize_; }

    // Geometry after the last change (recomputed when asked).
    QRect HeaderRect();
    QRect BodyRect();  // where the rows are shown, without the scroll bars
    QRect CellRect(int row, int column);
    const CGridScrollBar& HScroll();
    const CGridScrollBar& VScroll();
    int XOffset() const { return xOffset_; }
    int YOffset() const { return yOffset_; }
    void ScrollTo(int xOffset, int yOffset);
    // Scrolls so that the row is in view.
    void EnsureRowVisible(int row);
    // Scrolls so that the cell is in view, across as well.
    void EnsureCellVisible(int row, int column);

    // The current cell: where a click or the arrow keys put it, outlined while the list
    // has the focus; -1 for none. Enter or F2 act on it (OnCellActivated).
    int CurrentRow() const { return currentRow_; }
    int CurrentColumn() const { return currentColumn_; }
    void SetCurrentCell(int row, int column);

    // The context menu while it is open or after it was shown; null before.
    QMenu* ContextMenu() const { return menu_.get(); }
    // Runs a command of the context menu.
    void RunCommand(int command);

    // Where 7047, 7050 and 7055 go; by default the parent, when it is a message target.
    void SetMessageTarget(CMessageTarget* target) { target_ = target; }

protected:
    // Before rows are inserted, deleted or rebuilt, or a cell is given text by the program.
    virtual void OnRowsChanging() {}
    virtual void OnCellRewritten(int /*row*/, int /*column*/) {}
    // Left button pressed and double-clicked in the body (after the hit is recorded).
    virtual void OnBodyPress(const CHitInfo& /*hit*/) {}
    virtual void OnBodyDoubleClick(const CHitInfo& /*hit*/) {}
    // A click or a resize: the place to finish an edit.
    virtual void BeforeClick() {}
    // Enter or F2 on the current cell, and whether a cell has an editor to open.
    virtual void OnCellActivated(int /*row*/, int /*column*/) {}
    virtual bool CellOpensEditor(int /*row*/, int /*column*/) const { return false; }

    void PostToOwner(unsigned msg, uintptr_t wParam, intptr_t lParam);
    void NoteContentChanged();
    CGridModel& MutableModel() { return model_; }
    bool CellEditable(int row, int column) const;
    // Marks the layout for recomputing and repaints.
    void Relayout(bool redraw = true);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void EnsureLayout();
    void RecordHit(const CHitInfo& hit);
    void ClickRow(const CHitInfo& hit, bool control);
    void ToggleCheck(int row, int column);
    void MirrorSelection();
    bool PressScrollBar(CGridScrollBar& bar, const QPoint& point, bool vertical);
    void OpenContextMenu(const QPoint& global);
    bool SwallowedKey(const QKeyEvent& key) const;

    // Keys, in lst_keys.cpp.
    // Moves the current cell for an arrow, page or Home/End key; false for other keys.
    bool MoveByKey(const QKeyEvent& key);
    // Space: the current row joins or leaves the selection.
    bool ToggleByKey(const QKeyEvent& key);
    bool ActivateByKey(const QKeyEvent& key);
    void SelectRowByKey(int row, bool toggle);
    std::vector<bool> Selection() const;
    // Repaints and tells the owner when the selection is no longer `before`.
    void SelectionChanged(const std::vector<bool>& before, bool repaint);
    void PaintCurrentCell(QPainter& painter);

    // Painting, in lst_painting.cpp.
    void PaintHeader(QPainter& painter);
    void PaintBody(QPainter& painter);
    void PaintRow(QPainter& painter, int row);
    void PaintCell(QPainter& painter, const CellInfo& cell, const QRect& rect, bool readOnly);
    void PaintScrollBar(QPainter& painter, const CGridScrollBar& bar, int offset);

    CGridModel model_;
    CLstOptions options_;
    bool editEnabled_ = true;
    int headerHeight_ = kDefaultHeaderHeight;
    int rowHeight_ = kDefaultRowHeight;
    int scrollBarSize_ = 12;
    bool layoutDirty_ = true;
    QRect headerRect_;
    QRect bodyRect_;
    CGridScrollBar hScroll_{false};
    CGridScrollBar vScroll_{true};
    int xOffset_ = 0;
    int yOffset_ = 0;
    CHitInfo lastHit_;
    CHitInfo previousHit_;
    CWheelNotches wheel_;
    CPicture checkBox_;
    std::unique_ptr<QMenu> menu_;
    CMessageTarget* target_ = nullptr;
    int markedRow_ = -1;
    int currentRow_ = -1;
    int currentColumn_ = -1;
    std::function<void()> contentListener_;
};

}  // namespace quorvel
