#pragma once

#include <QScrollBar>
#include <QStringList>
#include <QWidget>

#include "widgets/font_set.h"
#include "widgets/wheel_notches.h"
#include "widgets/window_message.h"

class QKeyEvent;

namespace quorvel {

class CMyEd;

// The row a key moves to in a list of items, from current (-1 for none): Up and Down one
// row, Page Up and Page Down `page` rows, Home and End the ends, a letter or digit the next
// item that starts with it (round the end). -1 when the key moves nothing.
int RowForKey(const QKeyEvent& key, const QStringList& items, int current, int page);

// The drop-down list of a field: a borderless pop-up with one text per row. A click on a
// row, or Enter on the current one, posts 7047 (row) to the field; closing posts 7052 (1
// when the focus stays with the field, 0 when the operator clicked elsewhere). While it is
// open the keys of RowForKey move its current row, Escape, F4 and Alt+Up close it.
class CMySelWnd : public CMessageWindow<QWidget>, public CFontSet {
public:
    static constexpr int kBorder = 1;
    static constexpr int kWheelStep = 56;    // pixels per notch
    static constexpr int kScreenMargin = 5;  // kept free above the screen's bottom edge
    static constexpr int kKeyPageRows = 5;   // rows that Page Up and Page Down move

    explicit CMySelWnd(CMyEd* owner);

    void SetItems(const QStringList& items);
    const QStringList& Items() const { return items_; }
    int RowHeight() const { return rowHeight_; }
    void SetRowHeight(int height);
    void SetTextInset(int inset) { textInset_ = inset; }
    int HoverRow() const { return hoverRow_; }
    int SelectedRow() const { return selectedRow_; }
    void SetSelectedRow(int row);
    void SetNotify(bool on) { notify_ = on; }
    bool Notify() const { return notify_; }
    int ScrollOffset() const { return scroll_; }
    bool HasScrollBar() const { return scrollBar_.isVisible(); }

    // Shows the pop-up right below the field and as wide as it, as tall as its rows but
    // never past the bottom of the screen.
    void OpenBelow(const QWidget* field);

protected:
    // Called before the pop-up opens.
    virtual void BeforeOpen() {}
    CMyEd* Owner() const { return owner_; }
    void ScrollTo(int pixels);
    int ViewHeight() const { return std::max(0, height() - 2 * kBorder); }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int RowAt(int y) const;
    int ContentHeight() const { return static_cast<int>(items_.size()) * rowHeight_; }
    void UpdateScrollBar();
    void SetHoverRow(int row);
    void ScrollRowIntoView(int row);
    void Choose(int row);

    CMyEd* owner_;
    QStringList items_;
    int rowHeight_ = 40;
    int textInset_ = 16;
    int hoverRow_ = -1;
    int selectedRow_ = -1;
    int pressedRow_ = -1;
    int scroll_ = 0;
    bool notify_ = true;
    bool closedTowardField_ = true;
    bool keyMoved_ = false;  // the current row was last moved by a key: it is outlined
    QScrollBar scrollBar_;
    CWheelNotches wheel_;
};

// The list editor's pop-up: it opens with the row of the field's current text selected.
class CMyCbSelWnd : public CMySelWnd {
public:
    using CMySelWnd::CMySelWnd;

protected:
    void BeforeOpen() override;
};

}  // namespace quorvel
