#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "grid/grid_cells.h"

namespace quorvel {

// Columns, rows and cells of the step list, with the text rules and the clipboard text.
// Every value is text. Index arguments are 0-based; results are 0 when done.
class CGridModel {
public:
    // The most rows one paste adds: a huge clipboard must not freeze the window.
    static constexpr int kMaxPasteRows = 10000;

    struct Row {
        uint64_t Id = 0;  // never reused, so an edit can tell its row still exists
        RowState State;
        std::vector<CellInfo> Cells;
    };

    // A 7050 the second text rule asks for: dependent column and the mapped value.
    struct CDependentNotice {
        int Column;
        int Value;
    };

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    int RowCount() const { return static_cast<int>(rows_.size()); }

    // Inserts a column before index (beyond the end appends); every row gets a new cell.
    // -2 for a negative index.
    int AddColumn(int index, const QString& header);
    // -2 for a column outside the grid.
    int SetColumnHeader(const QString& text, int column);
    // Replaces a column's settings; cells made later copy them. -2 outside the grid.
    int SetColumn(int column, const ColumnInfo& info);
    // The items of a list column, for the column and every cell of it.
    int SetColumnItems(int column, const QStringList& items);
    int SetColumnLocked(int column, bool locked);
    const ColumnInfo* Column(int column) const;

    // Inserts a row before index (clamped to the row count) with one cell per column.
    // -3 for a negative index.
    int InsertRow(int index, int height);
    // Adds count rows at the end at once.
    void AppendRows(int count, int height);
    // -3 row < 0, -4 row >= row count.
    int DeleteRow(int row);
    void DeleteAllRows();

    // -1 column < 0, -2 column >= column count, -3 row < 0, -4 row >= row count. Sets the
    // text (a check cell is checked exactly when it is "TRUE") and runs the first rule.
    int SetCellText(const QString& text, int row, int column);
    // Empty outside the grid.
    QString GetCellText(int row, int column) const;
    const CellInfo* Cell(int row, int column) const;
    CellInfo* Cell(int row, int column);
    const Row* RowAt(int row) const;
    Row* RowAt(int row);
    // Where the row with that id is now; -1 when it is gone.
    int FindRow(uint64_t id, int hint) const;

    // Text rules. rule 0: dependents of column become Disabled by the mapped value of the
    // text; rule 1: the owner is told instead.
    void SetDependents(int rule, int column, std::vector<int> dependents);
    void SetTextValue(const QString& text, int value);
    // 0 done, 1 column has no entry, 2 its dependent list is empty, -5 text not mapped.
    int ApplyFirstRule(int row, int column, const QString& text);
    int SecondRule(int column, const QString& text, std::vector<CDependentNotice>* notices) const;

    // Pixel layout of the rows, recomputed only when asked after a change.
    int RowTop(int row) const;
    int TotalHeight() const;
    // The row whose band holds y (content pixels); -1 when none.
    int RowAtY(int y) const;
    int ColumnLeft(int column) const;
    int TotalWidth() const;
    // The column whose band holds x; -1 when none.
    int ColumnAtX(int x) const;

    bool AnySelected() const;
    // One line per selected row: every cell's text followed by "/", then "\n".
    QString SelectedRowsText() const;
    // Appends the rows of a clipboard text (see PasteLines), at most maxRows of them.
    // -3 empty text, -4 no complete line; else 0 with *added rows.
    int AppendPastedText(QStringView text, int maxRows, int height, int* added);

private:
    Row MakeRow(int height);
    void TouchRows() { topsDirty_ = true; }
    void UpdateTops() const;
    void SetText(CellInfo& cell, const QString& text);

    std::vector<ColumnInfo> columns_;
    std::vector<Row> rows_;
    uint64_t nextRowId_ = 1;
    std::map<int, std::vector<int>> dependents_[2];
    std::map<QString, int> textValues_;
    mutable std::vector<int> tops_{0};  // row tops and the total height at the end
    mutable bool topsDirty_ = false;
};

}  // namespace quorvel
