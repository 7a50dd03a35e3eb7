/*
 * Drives the editable grid with real mouse and key events. It checks how the number, time and list
 * editors open over cells, commit, cancel and report to the owner. The fixture builds one column
 * of each editable kind, fills four rows, and shows a second editor below the grid that can take
 * the focus away. An editor ends its edit by posting a message, so tests call Settle before
 * reading a committed text. Several tests change the rows while such a message is still queued, to
 * check that a late end writes nothing.
 */
#include "grid/my_edit_lst.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "grid_test_support.h"
#include "widgets/control_messages.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_time_ed.h"

namespace quorvel {
namespace {

using test::CellCenter;
using test::CMessage;

enum Col { kText = 0, kWhole = 1, kReal = 2, kTime = 3, kList = 4 };

// The order matters: popup row 1 is Mid and row 2 is High in the tests below.
const QStringList kLevels = {QStringLiteral("Low"), QStringLiteral("Mid"), QStringLiteral("High")};

// A grid with one column of each editable kind; the whole and real columns enforce a lower
// limit of 1, and the whole column reports committed changes.
class EditLstTest : public test::COwnerTest {
protected:
    EditLstTest() {
        // The grid starts with no rows, and the kinds are set first, so the rows added by FillRows
        // take them.
        test::FillGrid(grid, 5, 0);
        SetKind(kWhole, [](ColumnInfo& c) {
            c.Kind.NumberKind = true;
            c.Kind.Number = {false, 1, true};
            c.NotifyChange = true;
        });
        SetKind(kReal, [](ColumnInfo& c) {
            c.Kind.NumberKind = true;
            c.Kind.Number = {true, 1, true};
        });
        SetKind(kTime, [](ColumnInfo& c) { c.Kind.TimeKind = true; });
        SetKind(kList, [](ColumnInfo& c) {
            c.Kind.ListKind = true;
            c.Kind.Items = kLevels;
        });
        FillRows(4);
        // The other editor sits below the grid, so giving it the focus pulls the focus out of any
        // open editor.
        other.setGeometry(10, 270, 100, 20);
        other.show();
        Show(grid, QRect(10, 10, 400, 250));
    }

    template <class F>
    void SetKind(int column, F change) {
        // Changes a copy of the column's info and writes it back with SetColumn.
        ColumnInfo info = *grid.Model().Column(column);
        change(info);
        grid.SetColumn(column, info);
    }
    void FillRows(int rows) {
        for (int r = 0; r < rows; ++r) {
            grid.InsertRow(r);
            // Row r holds r + 1, 10 + r, 2.50, one minute and Low, so over four rows the
            // whole-number column reads 10, 11, 12, 13.
            const QStringList texts = {QString::number(r + 1), QString::number(10 + r),
                                       QStringLiteral("2.50"), QStringLiteral("00:01:00"),
                                       QStringLiteral("Low")};
            for (int c = 0; c < texts.size(); ++c)
                grid.SetCellText(texts[c], r, c);
        }
    }
    // Lets the editors, the grid and the owner exchange their messages.
    void Settle() {
        // A delivered message can post further ones, so posted events are flushed several times
        // rather than once.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents();
    }
    CMyEd* Editor(int id) { return FindById<CMyEd>(&grid, id); }
    // Double-clicks a cell and types into the editor that opens (replacing its text).
    CMyEd* TypeInto(int row, int column, const QString& typed) {
        QTest::mouseDClick(&grid, Qt::LeftButton, {}, CellCenter(grid, row, column));
        // List cells open on a single click, so this helper only serves the number and time
        // columns.
        CMyEd* editor = column == kTime ? Editor(CMyEditLst::kTimeEditorId)
                                        : Editor(CMyEditLst::kNumberEditorId);
        // Returns null when no editor opened, as over a read-only cell, so callers assert on the
        // result.
        if (editor == nullptr || !editor->isVisible()) return nullptr;
        QTest::keyClicks(editor, typed);
        return editor;
    }
    QStringList Column(int column) const {
        QStringList texts;
        for (int r = 0; r < grid.RowCount(); ++r)
            texts << grid.GetCellText(r, column);
        return texts;
    }

    // Both widgets have the owner as parent; the tests read what the owner received through
    // Received.
    CMyEditLst grid{&owner, 2253};
    CMyEd other{&owner, 99};
};

TEST_F(EditLstTest, ADoubleClickOpensTheNumericEditorOverTheCellAndEnterCommits) {
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 1, kWhole));
    CMyEd* editor = Editor(CMyEditLst::kNumberEditorId);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    // The editor covers exactly the cell's rectangle and starts with the cell's text, 11 for row
    // 1, fully selected and with the focus.
    EXPECT_EQ(editor->geometry(), grid.CellRect(1, kWhole));
    EXPECT_EQ(editor->FieldText(), QStringLiteral("11"));
    EXPECT_EQ(editor->SelectedText(), QStringLiteral("11"));
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_FALSE(editor->NumberRecord().isReal);
    EXPECT_TRUE(editor->NumberRecord().lowerEnforced);
    EXPECT_TRUE(grid.Editing());

    QTest::keyClicks(editor, QStringLiteral("42"));
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(grid.Editing());
    EXPECT_EQ(grid.GetCellText(1, kWhole), QStringLiteral("42"));
    // The column has NotifyChange set, so the commit reaches the owner as one message carrying the
    // row and the column.
    EXPECT_EQ(owner.Received(kMsgCellCommitted),
              (std::vector<CMessage>{{kMsgCellCommitted, 1, kWhole}}));
    // The grid still knows where the last edit was after it ends.
    EXPECT_EQ(grid.PreviousEditRow(), 1);
    EXPECT_EQ(grid.PreviousEditColumn(), kWhole);
}

TEST_F(EditLstTest, ACommittedValueBelowAnEnforcedLimitBecomesTheLimit) {
    struct Case {
        int column;
        const char* typed;
        const char* shown;
    };
    // Each case edits row 0 of its column in turn, so the whole-number column goes from 10 to 1,
    // to 7, to 1: three real changes, hence three messages. A non-number such as abc also falls to
    // the limit. A real result shows two decimals, 1.5x stays as typed, and three digits typed
    // into the time editor read back as 12:30:00.
    const Case cases[] = {
        {kWhole, "0", "1"},         {kReal, "0", "1.00"},    {kWhole, "7", "7"},
        {kWhole, "abc", "1"},       {kReal, "-3.5", "1.00"}, {kReal, "1.5x", "1.5x"},
        {kTime, "123", "12:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CMyEd* editor = TypeInto(0, c.column, QString::fromUtf8(c.typed));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
        EXPECT_EQ(grid.GetCellText(0, c.column), QString::fromUtf8(c.shown));
    }
    // Only the column that asks for it reports changes.
    EXPECT_EQ(owner.Received(kMsgCellCommitted).size(), 3u);
}

TEST_F(EditLstTest, LosingTheFocusEndsTheEditAndAnUnchangedTextIsNotReported) {
    // Row 2 held 12. The typed 5 is committed when the focus moves to the other editor.
    CMyEd* editor = TypeInto(2, kWhole, QStringLiteral("5"));
    ASSERT_NE(editor, nullptr);
    other.setFocus();
    Settle();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(grid.GetCellText(2, kWhole), QStringLiteral("5"));

    // The reopened edit ends with the text still 5, so no second message is sent and the count
    // stays at one.
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 2, kWhole));
    other.setFocus();
    Settle();
    EXPECT_EQ(owner.Received(kMsgCellCommitted).size(), 1u);
}

TEST_F(EditLstTest, AClickElsewhereCommitsFirst) {
    CMyEd* editor = TypeInto(0, kReal, QStringLiteral("3"));
    ASSERT_NE(editor, nullptr);
    // The edit is committed before the click does its own work, which then selects row 3.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 3, kText));
    Settle();
    EXPECT_EQ(grid.GetCellText(0, kReal), QStringLiteral("3"));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(grid.IsRowSelected(3));
}

TEST_F(EditLstTest, AClickOnAListCellOpensTheListEditorAndAChosenItemIsCommittedAtOnce) {
    // Choosing High, value 1, in the list column names the real column as a dependent, and the
    // owner hears this as kMsgDependentRule.
    grid.SetDependents(1, kList, {kReal});
    grid.SetTextValue(QStringLiteral("High"), 1);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 1, kList));
    auto* list = FindById<CMyInputCb>(&grid, CMyEditLst::kListEditorId);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // The list editor is clipped to the visible body instead of covering the whole cell rectangle.
    EXPECT_EQ(list->geometry(), grid.CellRect(1, kList).intersected(grid.BodyRect()));
    EXPECT_EQ(list->FieldText(), QStringLiteral("Low"));
    EXPECT_EQ(list->Items(), kLevels);
    EXPECT_TRUE(list->Switches().readOnly);

    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, 10));  // opens the list
    CMySelWnd& popup = list->Popup();
    ASSERT_TRUE(popup.isVisible());
    // This y lands inside the third popup row, index 2, which is High.
    QTest::mouseClick(&popup, Qt::LeftButton, {},
                      QPoint(20, CMySelWnd::kBorder + 2 * popup.RowHeight() + 5));
    Settle();
    EXPECT_EQ(grid.GetCellText(1, kList), QStringLiteral("High"));
    // A chosen item is committed at once, but the list editor stays open until the edit ends
    // somewhere else.
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(owner.Received(kMsgDependentRule),
              (std::vector<CMessage>{{kMsgDependentRule, kReal, 1}}));

    QTest::mouseClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 3, kText));
    Settle();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(owner.Received(kMsgDependentRule).size(), 1u);  // nothing new to commit
}

TEST_F(EditLstTest, AListCellThatAsksForItOpensItsListAtOnce) {
    // OpenDropDown is set after the rows exist, so the test uses a row inserted afterwards.
    SetKind(kList, [](ColumnInfo& c) { c.Kind.OpenDropDown = true; });
    grid.InsertRow(4);  // a new row's cell takes the column's setting
    grid.SetCellText(QStringLiteral("Mid"), 4, kList);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 4, kList));
    EXPECT_TRUE(grid.ListEditor().DropDownShown());
    // The popup starts with the cell's text selected, Mid being item 1.
    EXPECT_EQ(grid.ListEditor().Popup().SelectedRow(), 1);
    // CancelEdit closes the popup and leaves the cell as it was.
    grid.CancelEdit();
    EXPECT_FALSE(grid.ListEditor().DropDownShown());
    EXPECT_EQ(grid.GetCellText(4, kList), QStringLiteral("Mid"));
}

TEST_F(EditLstTest, ReadOnlyCellsOpenNoEditor) {
    // Each kind of read-only is tried on its own cell: a locked column, two disabled cells, a
    // locked row, and the text column, which has no editor kind.
    grid.SetColumnLocked(kWhole, true);
    grid.SetCellDisabled(0, kReal, true);
    grid.SetCellDisabled(0, kList, true);
    grid.SetRowLocked(1, true);
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 2, kWhole));
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 0, kReal));
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 1, kTime));
    QTest::mouseClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 0, kList));
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 2, kText));  // plain text
    EXPECT_FALSE(grid.Editing());
    // With editing turned off, even an otherwise editable cell opens nothing.
    grid.SetEditEnabled(false);
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 2, kReal));
    EXPECT_FALSE(grid.Editing());
}

TEST_F(EditLstTest, EscapeInAnEditorLeavesTheDialogOpen) {
    QDialog dialog;
    // The grid is a child of a dialog, and a QDialog closes on Escape by default.
    CMyEditLst inDialog(&dialog, 2253);
    test::FillGrid(inDialog, 2, 2);
    ColumnInfo number = *inDialog.Model().Column(1);
    number.Kind.NumberKind = true;
    inDialog.SetColumn(1, number);
    // The rows are rebuilt after the kind change, so the new row's cell is a number cell.
    inDialog.DeleteAllRows();
    inDialog.InsertRow(0);
    inDialog.setGeometry(10, 10, 300, 200);
    inDialog.show();
    dialog.show();
    // The dialog has to be the active window for the keys to reach its widgets.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseDClick(&inDialog, Qt::LeftButton, {}, CellCenter(inDialog, 0, 1));
    CMyEd& editor = inDialog.NumberEditor();
    ASSERT_TRUE(editor.isVisible());
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
}

// The list from the keyboard alone: real key events to whatever has the focus.
TEST_F(EditLstTest, TheListIsEditedFromTheKeyboard) {
    // Sends each key to whichever widget has the focus at that moment, so the test follows the
    // focus as it moves between the grid and its editors.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    other.setFocus();
    // A picture of the grid without the focus, to show that taking the focus draws the current
    // cell.
    const QImage unfocused = grid.grab().toImage();
    grid.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(grid.CurrentRow(), 0);
    EXPECT_EQ(grid.CurrentColumn(), kWhole) << "the first cell with an editor";
    EXPECT_NE(grid.grab().toImage(), unfocused) << "the current cell shows";

    // A plain move selects the row it lands on and clears the previous one.
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(grid.CurrentRow(), 1);
    EXPECT_EQ(grid.CurrentColumn(), kReal);
    EXPECT_TRUE(grid.IsRowSelected(1));
    EXPECT_FALSE(grid.IsRowSelected(0));

    // Enter opens the editor over the current cell with its text selected; Tab commits and
    // goes on to the next cell's editor, Shift+Tab back.
    key(Qt::Key_Return);
    CMyEd* number = Editor(CMyEditLst::kNumberEditorId);
    ASSERT_TRUE(number->isVisible());
    EXPECT_EQ(number->geometry(), grid.CellRect(1, kReal));
    QTest::keyClicks(number, QStringLiteral("7"));
    // Tab commits 7 and opens the time editor of the next column, with the focus.
    key(Qt::Key_Tab);
    EXPECT_EQ(grid.GetCellText(1, kReal), QStringLiteral("7"));
    CMyEd* time = Editor(CMyEditLst::kTimeEditorId);
    ASSERT_TRUE(time->isVisible());
    EXPECT_TRUE(time->hasFocus());
    EXPECT_EQ(grid.EditColumn(), kTime);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.EditColumn(), kReal);
    EXPECT_TRUE(number->hasFocus());

    // Escape drops the edit and keeps the window open; F2 opens it again.
    QTest::keyClicks(number, QStringLiteral("9"));
    // The typed 9 is dropped, the committed 7 stays, and the focus returns to the grid.
    key(Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(grid.Editing());
    EXPECT_EQ(grid.GetCellText(1, kReal), QStringLiteral("7"));
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_TRUE(owner.isVisible());
    key(Qt::Key_F2);
    EXPECT_TRUE(number->isVisible());
    key(Qt::Key_Return);
    Settle();
    EXPECT_FALSE(grid.Editing());
    EXPECT_TRUE(grid.hasFocus());

    // Tab from the last cell commits and stays in the list; Ctrl moves without selecting,
    // Space adds the current row to the selection.
    key(Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End reached row 3 without selecting it. The plain End then moves to the last column and
    // selects row 3 alone.
    key(Qt::Key_End);
    EXPECT_EQ(grid.CurrentRow(), 3);
    EXPECT_EQ(grid.CurrentColumn(), kList);
    key(Qt::Key_F2);
    ASSERT_TRUE(grid.ListEditor().isVisible());
    key(Qt::Key_Tab);
    EXPECT_FALSE(grid.Editing());
    EXPECT_TRUE(grid.hasFocus());
    // Ctrl+Up moves the current row to 2 while row 3 stays the only selection. Space then adds row
    // 2, giving rows 2 and 3.
    key(Qt::Key_Up, Qt::ControlModifier);
    key(Qt::Key_Space);
    EXPECT_EQ((std::vector<bool>{grid.IsRowSelected(0), grid.IsRowSelected(1),
                                 grid.IsRowSelected(2), grid.IsRowSelected(3)}),
              (std::vector<bool>{false, false, true, true}));
}

TEST_F(EditLstTest, TheCurrentCellIsKeptInView) {
    grid.DeleteAllRows();
    // Forty 28-pixel rows are far taller than the 250-pixel widget, so paging has to scroll.
    FillRows(40);
    grid.setFocus(Qt::TabFocusReason);
    for (const Qt::Key k : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Down}) {
        QTest::keyClick(&grid, k);
        EXPECT_TRUE(grid.BodyRect().contains(grid.CellRect(grid.CurrentRow(), kWhole)))
            << grid.CurrentRow();
    }
    EXPECT_GT(grid.YOffset(), 0);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.CurrentRow(), 0);
    EXPECT_EQ(grid.YOffset(), 0);
}

// An edit that ends after the rows changed under it must not write anywhere.
TEST_F(EditLstTest, AnEditEndingAfterTheRowsChangedWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(CMyEditLst&)> change;
        QStringList column;  // the whole-number column afterwards
    };
    // Each edit starts on row 2, with the whole-number column at 10, 11, 12, 13 and 77 typed, and
    // 77 ends up nowhere. A deleted row above moves the edited row, and nothing is written at the
    // old index. An inserted row stays blank, a cell rewritten by the program keeps 30, and a
    // pasted row brings its own 2.
    const Case cases[] = {
        {"a row above was deleted", [](CMyEditLst& g) { g.DeleteRow(0); }, {"11", "12", "13"}},
        {"a row was inserted above",
         [](CMyEditLst& g) { g.InsertRow(0); },
         {"", "10", "11", "12", "13"}},
        {"the edited row was deleted", [](CMyEditLst& g) { g.DeleteRow(2); }, {"10", "11", "13"}},
        {"the rows were rebuilt",
         [](CMyEditLst& g) {
             g.DeleteAllRows();
             g.InsertRow(0);
         },
         {""}},
        {"the program rewrote the cell",
         [](CMyEditLst& g) { g.SetCellText(QStringLiteral("30"), 2, kWhole); },
         {"10", "11", "30", "13"}},
        {"a paste appended rows",
         [](CMyEditLst& g) {
             QGuiApplication::clipboard()->setText(QStringLiteral("x/2/3/4/5/\n"));
             g.PasteRows();
         },
         {"10", "11", "12", "13", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.DeleteAllRows();
        FillRows(4);
        CMyEd* editor = TypeInto(2, kWhole, QStringLiteral("77"));
        ASSERT_NE(editor, nullptr);
        other.setFocus();  // the editor posts its end and hides; not yet delivered
        // The change runs while the end message is still queued; Settle then delivers it.
        c.change(grid);
        Settle();
        EXPECT_EQ(Column(kWhole), c.column);
        EXPECT_FALSE(grid.Editing());
    }
    // No case reports a commit, so none of the queued ends was applied.
    EXPECT_TRUE(owner.Received(kMsgCellCommitted).empty());
}

TEST_F(EditLstTest, AStructuralChangeClosesAnOpenEditor) {
    CMyEd* editor = TypeInto(1, kReal, QStringLiteral("9"));
    ASSERT_NE(editor, nullptr);
    // Deleting a row closes the editor at once, before any posted message is delivered.
    grid.DeleteRow(0);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(grid.Editing());
    Settle();
    // The typed 9 is dropped, and the three remaining rows keep 2.50.
    EXPECT_EQ(Column(kReal), (QStringList{"2.50", "2.50", "2.50"}));
}

TEST_F(EditLstTest, AnOldEndMessageDoesNotCloseANewerEdit) {
    CMyEd* editor = TypeInto(0, kWhole, QStringLiteral("5"));
    ASSERT_NE(editor, nullptr);
    other.setFocus();  // 7036 posted, not yet delivered
    // The double-click on row 3 commits row 0's 5 and opens a new edit while the older end message
    // is still queued.
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, CellCenter(grid, 3, kWhole));
    ASSERT_TRUE(editor->isVisible());
    Settle();
    // Delivering the old message leaves the newer edit on row 3 open.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(grid.EditRow(), 3);
    EXPECT_EQ(grid.GetCellText(0, kWhole), QStringLiteral("5"));  // the click committed it
}

}  // namespace
}  // namespace quorvel
