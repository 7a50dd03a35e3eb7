/*
 * Exercises the plain list control through real events and its own calls. It covers hit testing,
 * row selection and its options, check cells, and copy and paste through keys and the context
 * menu. It also covers keys the control keeps or passes on, wheel and thumb scrolling, painted
 * colours, the marked row, the content listener and a titled header. The fixture leaves a known
 * text on the clipboard, so a copy that should do nothing can be detected. Click delivers the
 * owner's queued messages after each click, so counts can be read at once.
 */
#include "grid/my_lst_ctrl.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>
#include <QMimeData>

#include "grid_test_support.h"
#include "widgets/control_messages.h"

namespace quorvel {
namespace {

using test::CellCenter;
using test::CMessage;

class LstCtrlTest : public test::COwnerTest {
protected:
    LstCtrlTest() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    void Click(QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(&grid, Qt::LeftButton, modifiers, at);
        owner.Deliver();
    }
    std::vector<int> Selected() const {
        std::vector<int> rows;
        for (int r = 0; r < grid.RowCount(); ++r) {
            if (grid.IsRowSelected(r)) rows.push_back(r);
        }
        return rows;
    }

    CMyLstCtrl grid{&owner, 2253};
};

TEST_F(LstCtrlTest, HitTestNamesHeaderBodyAndScrollBarsByPriority) {
    test::FillGrid(grid, 4, 10, 100);  // wider and taller than the body: both bars
    // Four 100-pixel columns and ten 28-pixel rows are larger than a 300 by 200 widget both ways,
    // so both bars appear.
    Show(grid, QRect(10, 10, 300, 200));
    ASSERT_TRUE(grid.HScroll().Present());
    ASSERT_TRUE(grid.VScroll().Present());
    const QRect body = grid.BodyRect();
    // A border pixel on each side and a 12-pixel bar take the width from 300 to 286. The body
    // starts under the 30-pixel header and loses the bottom border and the other bar, so its
    // height is 200 - 30 - 1 - 12 = 157.
    EXPECT_EQ(body, QRect(1, 30, 298 - 12, 169 - 12));
    struct Case {
        QPoint at;
        int kind, row, column;
    };
    // Header and body hits report a column, and body hits also a row: y 63 is 5 px into row 1. The
    // corner between the bars, the left border and points outside name nothing.
    const Case cases[] = {
        {{50, 10}, kHitHeader, -1, 0},
        {{150, 30 + 28 + 5}, kHitBody, 1, 1},
        {{50, body.bottom() + 5}, kHitHScroll, -1, -1},
        {{body.right() + 5, 100}, kHitVScroll, -1, -1},
        {{body.right() + 5, body.bottom() + 5}, kHitNone, -1, -1},  // the corner
        {{0, 100}, kHitNone, -1, -1},                               // the border
        {{400, 50}, kHitNone, -1, -1},                              // outside
    };
    for (const Case& c : cases) {
        const CHitInfo hit = grid.HitTest(c.at.x(), c.at.y());
        EXPECT_EQ(hit.Kind, c.kind) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(hit.Row, c.row) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(hit.Column, c.column) << c.at.x() << "," << c.at.y();
    }
    // Scrolled, the same point names a later row and column.
    grid.ScrollTo(100, 56);
    const CHitInfo scrolled = grid.HitTest(150, 63);
    EXPECT_EQ(scrolled.Row, 3);
    EXPECT_EQ(scrolled.Column, 2);
}

TEST_F(LstCtrlTest, HitTestOnAGridWithoutColumnsOrRows) {
    Show(grid, QRect(10, 10, 300, 200));
    EXPECT_EQ(grid.HitTest(50, 10).Kind, kHitNone);  // no columns
    test::FillGrid(grid, 3, 0);
    EXPECT_EQ(grid.HitTest(50, 10).Kind, kHitHeader);
    EXPECT_EQ(grid.HitTest(50, 100).Kind, kHitNone);  // body without rows
    grid.InsertRow(0);
    // This point is past the last row and right of the last column, at 3 × 80 = 240. It still
    // counts as body but names no row or column.
    const CHitInfo below = grid.HitTest(260, 100);  // below the last row, right of the columns
    EXPECT_EQ(below.Kind, kHitBody);
    EXPECT_EQ(below.Row, -1);
    EXPECT_EQ(below.Column, -1);
}

TEST_F(LstCtrlTest, CtrlClickTogglesOneRowAndAPlainClickLeavesOnlyTheClickedRow) {
    test::FillGrid(grid, 3, 5);
    CLstOptions options;
    options.NotifySelection = true;
    // The owner hears of selection changes only with NotifySelection.
    grid.SetOptions(options);
    Show(grid, QRect(10, 10, 300, 250));
    struct Step {
        int row;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> selected;
    };
    // Ctrl+click toggles one row and keeps the others, while a plain click leaves only its own
    // row. Five of the six steps change the selection; the repeated plain click on row 4 changes
    // nothing, so five messages arrive.
    const Step steps[] = {
        {1, {}, {1}},
        {3, Qt::ControlModifier, {1, 3}},
        {1, Qt::ControlModifier, {3}},
        {0, Qt::ControlModifier, {0, 3}},
        {4, {}, {4}},
        {4, {}, {4}},  // no change: no message
    };
    for (const Step& step : steps) {
        Click(CellCenter(grid, step.row, 1), step.modifiers);
        EXPECT_EQ(Selected(), step.selected) << "after row " << step.row;
    }
    EXPECT_EQ(owner.Received(kMsgRowChosen).size(), 5u);
    EXPECT_EQ(owner.Received(kMsgRowChosen)[0], (CMessage{kMsgRowChosen, 0, 0}));
}

TEST_F(LstCtrlTest, SelectionOptionsAndLockedRowsAndColumns) {
    test::FillGrid(grid, 3, 4);
    grid.SetRowLocked(2, true);
    grid.SetColumnLocked(2, true);
    CLstOptions options;
    // With DeselectOnClick, a click on a row that is already selected clears it.
    options.DeselectOnClick = true;
    grid.SetOptions(options);
    Show(grid, QRect(10, 10, 300, 250));
    Click(CellCenter(grid, 1, 0));
    EXPECT_EQ(Selected(), std::vector<int>{1});
    Click(CellCenter(grid, 1, 0));  // deselects
    EXPECT_EQ(Selected(), std::vector<int>{});
    Click(CellCenter(grid, 2, 0));  // locked row
    Click(CellCenter(grid, 3, 2));  // locked column
    EXPECT_EQ(Selected(), std::vector<int>{});
    EXPECT_TRUE(owner.Received(kMsgRowChosen).empty());  // notification is off
}

TEST_F(LstCtrlTest, ACheckCellTogglesOnAClickAndWithCtrlTheRowToo) {
    test::FillGrid(grid, 3, 3);
    ColumnInfo check = *grid.Model().Column(2);
    check.Kind.CheckKind = true;
    grid.SetColumn(2, check);
    grid.InsertRow(3);  // a new row's cell takes the check kind
    grid.SetCellText(kCheckFalse, 3, 2);
    Show(grid, QRect(10, 10, 300, 250));
    // A plain click on a check cell flips its text to kCheckTrue and sets Checked, but selects
    // nothing. With Ctrl the cell flips back and row 3 is selected too.
    Click(CellCenter(grid, 3, 2));
    EXPECT_EQ(grid.GetCellText(3, 2), kCheckTrue);
    EXPECT_TRUE(grid.Model().Cell(3, 2)->Checked);
    EXPECT_EQ(Selected(), std::vector<int>{});
    Click(CellCenter(grid, 3, 2), Qt::ControlModifier);
    EXPECT_EQ(grid.GetCellText(3, 2), kCheckFalse);
    EXPECT_EQ(Selected(), std::vector<int>{3});
}

TEST_F(LstCtrlTest, AFirstCheckColumnMirrorsTheSelection) {
    test::FillGrid(grid, 3, 3);
    ColumnInfo check = *grid.Model().Column(0);
    check.Kind.CheckKind = true;
    grid.SetColumn(0, check);
    // The rows are rebuilt so that both cells in column 0 are check cells.
    grid.DeleteAllRows();
    grid.InsertRow(0);
    grid.InsertRow(1);
    CLstOptions options;
    options.FirstColumnMirrors = true;
    grid.SetOptions(options);
    Show(grid, QRect(10, 10, 300, 250));
    // Clicking row 1 in another column selects it, and the mirror writes the selection into column
    // 0: true for row 1, false for row 0.
    Click(CellCenter(grid, 1, 1));
    EXPECT_EQ(grid.GetCellText(0, 0), kCheckFalse);
    EXPECT_EQ(grid.GetCellText(1, 0), kCheckTrue);
}

TEST_F(LstCtrlTest, CopyAndPasteThroughTheKeysAndTheContextMenu) {
    test::FillGrid(grid, 3, 3);
    Show(grid, QRect(10, 10, 300, 250));
    grid.setFocus();
    // With no row selected, the copy returns -1 and Ctrl+C leaves the clipboard as the fixture set
    // it.
    EXPECT_EQ(grid.CopySelectedRows(), -1);
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(test::ClipboardText(), QStringLiteral("before"));

    Click(CellCenter(grid, 0, 1));
    Click(CellCenter(grid, 2, 1), Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    // The copied text puts a slash after every cell and one line feed after each row.
    EXPECT_EQ(test::ClipboardText(), QStringLiteral("r0c0/r0c1/r0c2/\nr2c0/r2c1/r2c2/\n"));

    // Pasting the two copied lines appends rows 3 and 4, numbered 4 and 5 after the three existing
    // rows, with their other fields as they were.
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.GetCellText(3, 0), QStringLiteral("4"));
    EXPECT_EQ(grid.GetCellText(4, 2), QStringLiteral("r2c2"));
    // Select-all and cut do nothing.
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
    EXPECT_EQ(grid.RowCount(), 5);

    // A right click opens a menu with copy, then paste, and each action carries its command number
    // in data().
    QTest::mouseClick(&grid, Qt::RightButton, {}, CellCenter(grid, 1, 1));
    QMenu* menu = grid.ContextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->data().toInt(), CMyLstCtrl::kCmdCopy);
    EXPECT_FALSE(menu->actions()[0]->text().isEmpty());
    EXPECT_EQ(menu->actions()[1]->data().toInt(), CMyLstCtrl::kCmdPaste);
    // Triggering paste pastes again; the clipboard still holds two lines, so two more rows make
    // seven.
    menu->actions()[1]->trigger();
    EXPECT_EQ(grid.RowCount(), 7);
    menu->close();
}

TEST_F(LstCtrlTest, PasteReportsWhatTheClipboardLacks) {
    test::FillGrid(grid, 3, 1);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto* image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("x"));
    QGuiApplication::clipboard()->setMimeData(image);
    // The paste returns -2 when the clipboard holds no text, -3 for empty text and -4 when no line
    // ends with a line feed. None of these adds a row.
    EXPECT_EQ(grid.PasteRows(), -2);
    QGuiApplication::clipboard()->setText(QString());
    EXPECT_EQ(grid.PasteRows(), -3);
    QGuiApplication::clipboard()->setText(QStringLiteral("a/b/c/"));
    EXPECT_EQ(grid.PasteRows(), -4);
    EXPECT_EQ(grid.RowCount(), 1);
}

TEST_F(LstCtrlTest, AHugeClipboardAddsAtMostTheCap) {
    test::FillGrid(grid, 2, 0);
    Show(grid, QRect(10, 10, 300, 250));
    QString text;
    text.reserve(800000 * 6);
    // 800000 complete two-field lines, far past the cap. PasteRows stops at kMaxPasteRows, and the
    // grid then needs a vertical bar.
    for (int i = 0; i < 800000; ++i)
        text += QStringLiteral("n/x/\n");
    QGuiApplication::clipboard()->setText(text);
    EXPECT_EQ(grid.PasteRows(), 0);
    EXPECT_EQ(grid.RowCount(), CGridModel::kMaxPasteRows);
    EXPECT_TRUE(grid.VScroll().Present());
}

// Delete is swallowed; Escape outside an edit is the window's (the main window asks to
// close on it).
TEST_F(LstCtrlTest, DeleteNeverReachesTheDialogAndEscapeIsItsOwn) {
    QDialog dialog;
    CMyLstCtrl inDialog(&dialog, 2253);
    test::FillGrid(inDialog, 3, 2);
    inDialog.setGeometry(10, 10, 300, 200);
    inDialog.show();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    inDialog.setFocus();
    // The control consumes Delete: the dialog stays open and no row is removed.
    QTest::keyClick(&inDialog, Qt::Key_Delete);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(inDialog.RowCount(), 2);
    // Escape outside an edit reaches the dialog, which closes.
    QTest::keyClick(&inDialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LstCtrlTest, TheWheelScrollsTwoRowsPerWholeNotch) {
    test::FillGrid(grid, 3, 20);
    Show(grid, QRect(10, 10, 300, 250));
    // Angles add up. Two -40 turns make -80, less than a notch, so nothing moves until the third
    // reaches -120 and scrolls two 28-pixel rows. -240 adds four rows, 120 goes back two, and
    // 12000 stops at the top.
    test::Wheel(grid, -40);
    test::Wheel(grid, -40);
    EXPECT_EQ(grid.YOffset(), 0);
    test::Wheel(grid, -40);  // a whole notch toward the user: down
    EXPECT_EQ(grid.YOffset(), 2 * 28);
    test::Wheel(grid, -240);
    EXPECT_EQ(grid.YOffset(), 6 * 28);
    test::Wheel(grid, 120);
    EXPECT_EQ(grid.YOffset(), 4 * 28);
    test::Wheel(grid, 12000);  // stops at the top
    EXPECT_EQ(grid.YOffset(), 0);

    // With editing off, the wheel is ignored.
    grid.SetEditEnabled(false);
    test::Wheel(grid, -120);
    EXPECT_EQ(grid.YOffset(), 0);
}

TEST_F(LstCtrlTest, WithOnlyAHorizontalBarTheWheelScrollsSideways) {
    // Six 100-pixel columns overflow the width while two rows fit, so only the horizontal bar
    // exists, and a notch moves the same 56 px sideways.
    test::FillGrid(grid, 6, 2, 100);
    Show(grid, QRect(10, 10, 300, 250));
    ASSERT_FALSE(grid.VScroll().Present());
    ASSERT_TRUE(grid.HScroll().Present());
    test::Wheel(grid, -120);
    EXPECT_EQ(grid.XOffset(), 56);
    EXPECT_EQ(grid.YOffset(), 0);
}

TEST_F(LstCtrlTest, DraggingAThumbScrollsInProportionAndStopsAtTheEnds) {
    test::FillGrid(grid, 3, 40);  // 1120 px of rows
    Show(grid, QRect(10, 10, 300, 250));
    const CGridScrollBar& bar = grid.VScroll();
    ASSERT_TRUE(bar.Present());
    const QRect thumb = bar.Thumb(0);
    const int track = bar.Track().height();
    const int content = grid.Model().TotalHeight();
    const int view = grid.BodyRect().height();
    // The thumb's share of the track equals the visible share of the rows.
    EXPECT_EQ(thumb.height(), track * view / content);

    const QPoint start = thumb.center();
    // Pressing the thumb's centre and moving 20 px moves the offset in the ratio of the scrollable
    // content, content - view, to the free track, track - thumb. By the thumb formula that ratio
    // is about content over track.
    QTest::mousePress(&grid, Qt::LeftButton, {}, start);
    QTest::mouseMove(&grid, start + QPoint(0, 20));
    EXPECT_NEAR(grid.YOffset(), 20 * (content - view) / (track - thumb.height()), 1);
    EXPECT_NEAR(grid.YOffset(), 20.0 * content / track, 2.0);  // content over track
    // Far past either end the offset clamps to content - view or to 0, and at the far end the
    // thumb ends flush with the track.
    QTest::mouseMove(&grid, start + QPoint(0, 5000));
    EXPECT_EQ(grid.YOffset(), content - view);
    EXPECT_EQ(bar.Thumb(grid.YOffset()).bottom(), bar.Track().bottom());
    QTest::mouseMove(&grid, start - QPoint(0, 5000));
    EXPECT_EQ(grid.YOffset(), 0);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, start - QPoint(0, 5000));
    // Releasing the button ends the drag.
    EXPECT_FALSE(bar.Dragging());
}

TEST_F(LstCtrlTest, PaintsSelectionReadOnlyCellsHeaderAndEmptyGridLines) {
    test::FillGrid(grid, 3, 3);
    grid.SetColumnLocked(2, true);
    grid.SetCellDisabled(0, 1, true);
    CLstOptions options;
    options.EmptyGridLines = true;
    grid.SetOptions(options);
    Show(grid, QRect(10, 10, 300, 250));
    // Row 1 is selected so its fill can be compared with an unselected row.
    Click(CellCenter(grid, 1, 0));
    const QImage image = test::Grab(grid);
    const auto at = [&](QPoint p) { return image.pixel(p); };
    const QPoint corner(4, 4);
    // Each sample is taken 12 px right of and below a cell's centre. The locked column and the
    // disabled cell share one read-only fill, which differs from both the selected and the plain
    // fill.
    EXPECT_TRUE(test::Near(at(CellCenter(grid, 1, 0) + corner * 3), qRgb(0xC0, 0xE5, 0xD2)));
    EXPECT_TRUE(test::Near(at(CellCenter(grid, 2, 0) + corner * 3), qRgb(0xFF, 0xFF, 0xFE), 1));
    EXPECT_TRUE(test::Near(at(CellCenter(grid, 2, 2) + corner * 3), qRgb(0xF7, 0xF7, 0xF7), 1));
    EXPECT_TRUE(test::Near(at(CellCenter(grid, 0, 1) + corner * 3), qRgb(0xF7, 0xF7, 0xF7), 1));
    EXPECT_TRUE(test::Near(at(QPoint(0, 100)), qRgb(0x58, 0x57, 0x56), 1));  // border
    EXPECT_TRUE(test::Near(at(QPoint(40, 4)), qRgb(0xFA, 0xFA, 0xFA), 1));   // header cell
    EXPECT_TRUE(test::Near(at(QPoint(280, 4)), qRgb(0xF1, 0xF4, 0xF9), 1));  // header beyond
    // x = 80 is the right edge of the first 80-pixel column.
    EXPECT_TRUE(test::Near(at(QPoint(80, 15)), qRgb(0xB1, 0xB1, 0xB1), 1));  // separator
    EXPECT_TRUE(test::Near(at(QPoint(40, 29)), qRgb(0xC5, 0xC5, 0xC5), 1));  // header bottom
    // Below the rows: ruled lines and the column separators.
    const int lastBottom = grid.CellRect(2, 0).bottom();
    // With EmptyGridLines, the area under the last row shows ruled lines, and the column separator
    // continues down.
    EXPECT_GT(test::CountNear(image, QRect(20, lastBottom + 2, 40, 40), qRgb(0xE2, 0xE4, 0xE8), 2),
              0);
    EXPECT_TRUE(test::Near(at(QPoint(80, lastBottom + 50)), qRgb(0xB1, 0xB1, 0xB1), 1));

    // Turning editing off paints every cell in the read-only fill and makes clicks and right
    // clicks do nothing, so the selection stays row 1 and no menu opens.
    grid.SetEditEnabled(false);
    const QImage locked = test::Grab(grid);
    EXPECT_TRUE(
        test::Near(locked.pixel(CellCenter(grid, 2, 0) + corner * 3), qRgb(0xF7, 0xF7, 0xF7), 1));
    Click(CellCenter(grid, 2, 0));  // clicks and the context menu do nothing
    EXPECT_EQ(Selected(), std::vector<int>{1});
    QTest::mouseClick(&grid, Qt::RightButton, {}, CellCenter(grid, 2, 0));
    EXPECT_EQ(grid.ContextMenu(), nullptr);
}

// The running step's row shows its own look, and the operator's selection stays as it was.
TEST_F(LstCtrlTest, AMarkedRowKeepsApartFromTheSelection) {
    test::FillGrid(grid, 3, 3);
    Show(grid, QRect(10, 10, 300, 250));
    Click(CellCenter(grid, 2, 1));
    // Each call moves the mark, so row 1 ends up marked while the clicked row 2 stays the only
    // selection.
    grid.SetMarkedRow(1);
    grid.SetMarkedRow(2);
    grid.SetMarkedRow(1);
    EXPECT_EQ(Selected(), std::vector<int>{2});
    const QImage image = test::Grab(grid);
    const auto left = [&](int row, int x) {
        return image.pixel(QPoint(x, CellCenter(grid, row, 0).y() + 8));
    };
    // Row 1 shows a bar at its left edge with a fill beside it, while row 2 keeps the selection
    // colour and row 0 the plain one.
    EXPECT_TRUE(test::Near(left(1, 3), qRgb(0xE0, 0x8A, 0x00), 2)) << "the bar";
    EXPECT_TRUE(test::Near(left(1, 12), qRgb(0xFF, 0xF1, 0xD0), 2)) << "the fill";
    EXPECT_TRUE(test::Near(left(2, 12), qRgb(0xC0, 0xE5, 0xD2), 2)) << "the selection";
    EXPECT_TRUE(test::Near(left(0, 12), qRgb(0xFF, 0xFF, 0xFE), 2));

    // -1 removes the mark, and row 1 paints plain again.
    grid.SetMarkedRow(-1);
    EXPECT_TRUE(test::Near(test::Grab(grid).pixel(QPoint(12, CellCenter(grid, 1, 0).y() + 8)),
                           qRgb(0xFF, 0xFF, 0xFE), 2));
    grid.SetMarkedRow(0);
    grid.DeleteAllRows();
    EXPECT_EQ(grid.MarkedRow(), -1) << "rebuilt rows mark nothing";
}

TEST_F(LstCtrlTest, TheListenerHearsEveryChangeOfRowsAndTexts) {
    int heard = 0;
    // The listener counts content changes only.
    grid.SetContentListener([&heard] { ++heard; });
    test::FillGrid(grid, 2, 1);
    // FillGrid's columns and widths add nothing; one InsertRow and two SetCellText calls give 3.
    EXPECT_EQ(heard, 3) << "one row, two cells";
    grid.SetRowSelected(0, true);
    grid.SetMarkedRow(0);
    EXPECT_EQ(heard, 3) << "selection and mark change no content";
    QGuiApplication::clipboard()->setText(QStringLiteral("1/a/\n"));
    grid.RunCommand(CMyLstCtrl::kCmdPaste);
    grid.DeleteRow(0);
    // The one-line paste and the delete add one each, making 5.
    EXPECT_EQ(heard, 5);
}

TEST_F(LstCtrlTest, WithATitleTheColumnHeadersTakeTheLowestBandOfAGradientHeader) {
    test::FillGrid(grid, 3, 2);
    // An 80-pixel header leaves room above the column band for the title.
    grid.SetHeaderHeight(80);
    CLstOptions options;
    options.GradientHeader = true;
    options.Title = QStringLiteral("Program");
    grid.SetOptions(options);
    Show(grid, QRect(10, 10, 300, 250));
    const QImage image = test::Grab(grid);
    // At x 280, beyond the columns, the top and bottom of the gradient differ. The column band at
    // y 60 has the header cell colour and y 40 does not, title pixels appear at the upper left,
    // and y 40 still hit-tests as header.
    EXPECT_TRUE(test::Near(image.pixel(280, 2), qRgb(0xAA, 0xAB, 0xAC), 2));
    EXPECT_TRUE(test::Near(image.pixel(280, 76), qRgb(0xBA, 0xBB, 0xBC), 2));
    EXPECT_TRUE(test::Near(image.pixel(10, 60), qRgb(0xFA, 0xFA, 0xFA), 1));   // column band
    EXPECT_FALSE(test::Near(image.pixel(10, 40), qRgb(0xFA, 0xFA, 0xFA), 1));  // above it
    EXPECT_GT(test::CountNear(image, QRect(2, 2, 120, 48), qRgb(0x39, 0x45, 0x65), 40), 0);
    EXPECT_EQ(grid.HitTest(40, 40).Kind, kHitHeader);
}

}  // namespace
}  // namespace quorvel
