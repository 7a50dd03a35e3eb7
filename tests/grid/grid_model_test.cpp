/*
 * Tests the grid model without any widget. It covers index checks and their return codes,
 * inserting columns and rows and the cell kinds they inherit, row geometry, and text rules that
 * disable dependent cells. It also covers the slash-separated text used to copy selected rows and
 * paste new ones. MakeGrid gives every row a height of 28 px so heights can be checked as
 * multiples of 28, and RowTexts reads a whole row back for comparison.
 */
#include "grid/grid_model.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "grid/paste_text.h"

namespace quorvel {
namespace {

// A grid of the given columns whose rows hold the texts given row by row.
CGridModel MakeGrid(int columns, const std::vector<QStringList>& rows) {
    CGridModel grid;
    for (int c = 0; c < columns; ++c)
        grid.AddColumn(c, QStringLiteral("h%1").arg(c));
    for (const QStringList& texts : rows) {
        // Each row is appended at the current count, so the rows keep the order they were given
        // in.
        grid.InsertRow(grid.RowCount(), 28);
        for (int c = 0; c < texts.size(); ++c)
            grid.SetCellText(texts[c], grid.RowCount() - 1, c);
    }
    return grid;
}

QStringList RowTexts(const CGridModel& grid, int row) {
    QStringList texts;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        texts << grid.GetCellText(row, c);
    return texts;
}

TEST(GridModel, IndexArgumentsOutsideTheGridAreRefusedAndChangeNothing) {
    CGridModel grid = MakeGrid(3, {{"a", "b", "c"}});
    struct Case {
        int row, column, code;
    };
    // The codes are -1 for a negative column, -2 for a column at or past the count, -3 for a
    // negative row and -4 for a row at or past the count. Only the last case is in range and
    // writes its text.
    for (const Case& c :
         {Case{0, -1, -1}, Case{0, 3, -2}, Case{-1, 0, -3}, Case{1, 0, -4}, Case{0, 2, 0}}) {
        EXPECT_EQ(grid.SetCellText(QStringLiteral("z"), c.row, c.column), c.code)
            << c.row << "," << c.column;
    }
    EXPECT_EQ(RowTexts(grid, 0), (QStringList{"a", "b", "z"}));
    EXPECT_EQ(grid.GetCellText(5, 0), QString());
    EXPECT_EQ(grid.SetColumnHeader(QStringLiteral("x"), 3), -2);
    EXPECT_EQ(grid.InsertRow(-1, 28), -3);
    EXPECT_EQ(grid.DeleteRow(-1), -3);
    EXPECT_EQ(grid.DeleteRow(1), -4);
    // AddColumn refuses a negative index with -2, while an index past the end appends, as the next
    // test shows.
    EXPECT_EQ(grid.AddColumn(-1, QString()), -2);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.ColumnCount(), 3);
}

TEST(GridModel, ColumnsAndRowsInsertBeforeTheirIndexAndNewCellsTakeTheColumnsKind) {
    CGridModel grid = MakeGrid(2, {{"a", "b"}});
    // Kind.Number holds, in order, whether the value is real, the lower limit, and whether that
    // limit is enforced.
    ColumnInfo number = *grid.Column(1);
    number.Kind.NumberKind = true;
    number.Kind.Number = {false, 1, true};
    grid.SetColumn(1, number);
    grid.AddColumn(1, QStringLiteral("mid"));   // before the number column
    grid.AddColumn(99, QStringLiteral("end"));  // beyond the end appends
    EXPECT_EQ(grid.Column(1)->Header, QStringLiteral("mid"));
    EXPECT_EQ(grid.Column(3)->Header, QStringLiteral("end"));
    // Existing cells move right with their columns, and the two new columns give the row empty
    // cells.
    EXPECT_EQ(RowTexts(grid, 0), (QStringList{"a", "", "b", ""}));

    grid.InsertRow(99, 30);  // clamped: appended
    grid.InsertRow(0, 28);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.GetCellText(1, 0), QStringLiteral("a"));
    // The last row was appended after the kind change and after the column moved, so its cell in
    // the number column, now index 2, is a number cell.
    EXPECT_TRUE(grid.Cell(2, 2)->Kind.NumberKind);
    EXPECT_TRUE(grid.Cell(2, 2)->Kind.Number.lowerEnforced);
    EXPECT_FALSE(grid.Cell(2, 1)->Kind.NumberKind);
    // Row heights of 28, 28 and 30 put the last row's top at 56 and the total height at 86. y = 85
    // is the last row's bottom pixel, and y = 86 lies past every row.
    EXPECT_EQ(grid.RowTop(2), 56);
    EXPECT_EQ(grid.TotalHeight(), 86);
    EXPECT_EQ(grid.RowAtY(85), 2);
    EXPECT_EQ(grid.RowAtY(86), -1);
}

TEST(GridModel, TextRulesDisableDependentsOrNameThemAndReportWhyNot) {
    CGridModel grid = MakeGrid(4, {{"", "", "", ""}});
    grid.SetDependents(0, 0, {2, 3});
    grid.SetDependents(0, 1, {});
    grid.SetDependents(1, 0, {1});
    grid.SetTextValue(QStringLiteral("off"), 1);
    grid.SetTextValue(QStringLiteral("on"), 0);

    EXPECT_EQ(grid.ApplyFirstRule(0, 2, QStringLiteral("off")), 1);
    EXPECT_EQ(grid.ApplyFirstRule(0, 1, QStringLiteral("off")), 2);
    // A text that SetTextValue never named, such as maybe, gives -5.
    EXPECT_EQ(grid.ApplyFirstRule(0, 0, QStringLiteral("maybe")), -5);
    grid.SetCellText(QStringLiteral("off"), 0, 0);  // runs the first rule
    EXPECT_TRUE(grid.Cell(0, 2)->Disabled);
    EXPECT_TRUE(grid.Cell(0, 3)->Disabled);
    EXPECT_FALSE(grid.Cell(0, 1)->Disabled);
    // Setting the other named value removes the disabling again.
    grid.SetCellText(QStringLiteral("on"), 0, 0);
    EXPECT_FALSE(grid.Cell(0, 2)->Disabled);

    std::vector<CGridModel::CDependentNotice> notices;
    // For column 0 the rule returns 0 and adds one notice, naming column 1 with value 1. For
    // column 2 it returns 1.
    EXPECT_EQ(grid.SecondRule(0, QStringLiteral("off"), &notices), 0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].Column, 1);
    EXPECT_EQ(notices[0].Value, 1);
    EXPECT_EQ(grid.SecondRule(2, QStringLiteral("off"), &notices), 1);
}

TEST(GridModel, SelectedRowsMakeOneSlashEndedLinePerRowWithPlainLineFeeds) {
    CGridModel grid = MakeGrid(3, {{"a", "b", "c"}, {"x", "y", "z"}, {"d", "e", "f"}});
    EXPECT_FALSE(grid.AnySelected());
    // With nothing selected, the text is empty.
    EXPECT_EQ(grid.SelectedRowsText(), QString());
    grid.RowAt(0)->State.Selected = true;
    grid.RowAt(2)->State.Selected = true;
    // Each selected row gives its cells in column order, each followed by a slash, then a bare
    // line feed. Unselected row 1 is left out.
    EXPECT_EQ(grid.SelectedRowsText(), QStringLiteral("a/b/c/\nd/e/f/\n"));
}

TEST(GridModel, PastedLinesAppendRowsNumberedAfterTheLast) {
    struct Case {
        const char* name;
        const char* text;
        int code;
        std::vector<QStringList> added;
    };
    // The first field of each pasted line is replaced by the next row number, so lines after the
    // four rows numbered 1 to 4 become 5 and 6. Only lines ended by a line feed are read. A line
    // is taken only when its slash-ended fields match the three columns, so the empty line and the
    // lines of two or four fields are skipped.
    const Case cases[] = {
        {"one line", "x/1/2/\n", 0, {{"5", "1", "2"}}},
        {"no final line feed: last line ignored", "x/1/2/\ny/3/4/", 0, {{"5", "1", "2"}}},
        {"spreadsheet lines end in CR LF",
         "x/1/2/\r\ny/3/4/\r\n",
         0,
         {{"5", "1", "2"}, {"6", "3", "4"}}},
        {"text after the last slash is dropped", "x/1/2/tail\n", 0, {{"5", "1", "2"}}},
        {"wrong field counts are skipped", "x/1/\nx/1/2/3/\n\nq/7/8/\n", 0, {{"5", "7", "8"}}},
        {"empty text", "", -3, {}},
        {"no complete line", "x/1/2/", -4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridModel grid =
            MakeGrid(3, {{"1", "a", "b"}, {"2", "", ""}, {"3", "", ""}, {"4", "", ""}});
        // The count starts at -1, so the check below proves that even a failing paste writes the
        // count, as 0.
        int added = -1;
        EXPECT_EQ(grid.AppendPastedText(QString::fromUtf8(c.text), 100, 28, &added), c.code);
        ASSERT_EQ(added, static_cast<int>(c.added.size()));
        ASSERT_EQ(grid.RowCount(), 4 + added);
        for (int i = 0; i < added; ++i)
            EXPECT_EQ(RowTexts(grid, 4 + i), c.added[static_cast<size_t>(i)]);
        // Every pasted row gets the height passed in, 28, like the rows MakeGrid made.
        EXPECT_EQ(grid.TotalHeight(), 28 * grid.RowCount());
    }
}

TEST(GridModel, APasteStopsAtItsRowCap) {
    CGridModel grid = MakeGrid(2, {});
    QString text;
    // There are 500 lines more than the cap, so only the cap can stop the paste.
    for (int i = 0; i < CGridModel::kMaxPasteRows + 500; ++i)
        text += QStringLiteral("n/%1/\n").arg(i);
    int added = 0;
    EXPECT_EQ(grid.AppendPastedText(text, CGridModel::kMaxPasteRows, 28, &added), 0);
    EXPECT_EQ(added, CGridModel::kMaxPasteRows);
    EXPECT_EQ(grid.RowCount(), CGridModel::kMaxPasteRows);
    // On an empty grid numbering starts at 1, so the last kept line, whose second field is
    // kMaxPasteRows - 1, becomes row number kMaxPasteRows.
    EXPECT_EQ(grid.GetCellText(CGridModel::kMaxPasteRows - 1, 0),
              QString::number(CGridModel::kMaxPasteRows));
    EXPECT_EQ(grid.GetCellText(CGridModel::kMaxPasteRows - 1, 1),
              QString::number(CGridModel::kMaxPasteRows - 1));
}

TEST(GridModel, ALineOfMillionsOfFieldsIsSkippedAndAHugeFieldIsKept) {
    CGridModel grid = MakeGrid(3, {});
    // The middle line is three million slashes, far more fields than three columns, and is
    // skipped. The third line's two-million-character field is kept whole as row 1.
    const QString huge(2000000, QLatin1Char('7'));
    const QString text = QStringLiteral("x/1/2/\n") + QString(3000000, QLatin1Char('/')) +
                         QStringLiteral("\nx/") + huge + QStringLiteral("/3/\n");
    int added = 0;
    EXPECT_EQ(grid.AppendPastedText(text, 100, 28, &added), 0);
    ASSERT_EQ(added, 2);
    EXPECT_EQ(grid.GetCellText(1, 1), huge);
}

TEST(GridModel, ACheckCellIsCheckedExactlyWhenItsTextIsTrue) {
    CGridModel grid = MakeGrid(1, {});
    ColumnInfo check = *grid.Column(0);
    check.Kind.CheckKind = true;
    grid.SetColumn(0, check);
    grid.InsertRow(0, 28);
    // Only the exact kCheckTrue text checks the cell; the plain word true leaves it unchecked.
    grid.SetCellText(kCheckTrue, 0, 0);
    EXPECT_TRUE(grid.Cell(0, 0)->Checked);
    grid.SetCellText(QStringLiteral("true"), 0, 0);
    EXPECT_FALSE(grid.Cell(0, 0)->Checked);
}

}  // namespace
}  // namespace quorvel
