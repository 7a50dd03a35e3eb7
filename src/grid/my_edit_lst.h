#pragma once

#include <QString>
#include <cstdint>

#include "grid/my_lst_ctrl.h"

namespace quorvel {

class CMyEd;
class CMyInputCb;
class CMyTimeEd;

// The step list with in-place editing: a click on a list cell opens the list editor, a
// double-click on a number or time cell the numeric or time editor, placed over the cell;
// Enter or F2 opens the current cell's editor. One cell is edited at a time; the edit is
// committed when the editor loses the focus, on Enter, on Tab and Shift+Tab (which go on to
// the next or previous cell's editor), before any new click and when an owner asks
// (CommitEdit); Escape drops it, and so do rows inserted, deleted or rebuilt.
class CMyEditLst : public CMyLstCtrl {
public:
    static constexpr int kListEditorId = 10001;
    static constexpr int kNumberEditorId = 10002;
    static constexpr int kTimeEditorId = 10003;
    // End ids the editors put into 7036.
    static constexpr int kEndNumber = 1;
    static constexpr int kEndList = 2;
    static constexpr int kEndTime = 3;
    // Notify id of the list editor: a chosen item is committed at once.
    static constexpr int kListNotifyId = 10;

    explicit CMyEditLst(QWidget* parent = nullptr, int id = 0);

    CMyInputCb& ListEditor() const { return *list_; }
    CMyEd& NumberEditor() const { return *number_; }
    CMyTimeEd& TimeEditor() const { return *time_; }

    bool Editing() const { return edit_.Editor != nullptr; }
    int EditRow() const { return edit_.Row; }
    int EditColumn() const { return edit_.Column; }
    int PreviousEditRow() const { return previous_.Row; }
    int PreviousEditColumn() const { return previous_.Column; }

    // Commits the open edit, as a click does.
    void CommitEdit();
    // Drops the open edit without writing it.
    void CancelEdit();
    // Sets the editors' fonts and insets for the current scale.
    void StyleEditors();

protected:
    void OnRowsChanging() override { CancelEdit(); }
    void OnCellRewritten(int row, int column) override;
    void OnBodyPress(const CHitInfo& hit) override;
    void OnBodyDoubleClick(const CHitInfo& hit) override;
    void BeforeClick() override { CommitEdit(); }
    void OnCellActivated(int row, int column) override;
    bool CellOpensEditor(int row, int column) const override;
    intptr_t OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override;
    // The editors' Escape, Tab and Shift+Tab.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CEdit {
        CMyEd* Editor = nullptr;
        uint64_t RowId = 0;
        int Row = -1;
        int Column = -1;
        QString Before;  // the cell's text when editing began
    };

    CMyEd* EditorForEnd(uintptr_t endId) const;
    bool EditorKey(const QKeyEvent& key);
    // Commits and opens the editor of the next (or previous) cell that has one.
    void EditNextCell(bool forward);
    void Begin(CMyEd& editor, const CHitInfo& hit);
    void Commit(CMyEd& editor);
    // Writes an editor's text into the edited cell when it changed; false when the cell
    // is gone.
    bool Write(const CEdit& edit, const QString& typed);

    CMyInputCb* list_;
    CMyEd* number_;
    CMyTimeEd* time_;
    CEdit edit_;
    CEdit previous_;
};

// The text a committed number or time cell keeps: a value below an enforced lower limit
// becomes the limit ("%.2lf" for real cells, "%d" for whole numbers).
QString EnforceLowerLimit(const CellInfo& cell, const QString& text);

// The number at the start of a text; 0 when there is none.
double LeadingNumber(const QString& text);

}  // namespace quorvel
