/*
 * Keeps the grid's columns and its rows in vectors, with every row holding exactly one cell per
 * column, copied from that column by MakeCell, and every column or row change keeps that shape.
 * Rows carry ids from a counter that only grows. Row tops are cached in tops_, marked stale by
 * TouchRows and rebuilt on the next layout query; column positions are summed on each call. The
 * text rules map a cell text through textValues_ to a number: dependents_[0] disables cells and
 * dependents_[1] produces notices for the owner. Pasted text is split into lines by
 * ForEachPasteLine and added as rows.
 */
#include "grid/grid_model.h"

#include <algorithm>

#include "grid/paste_text.h"

namespace quorvel {

// The new cell starts with empty text, unchecked and not disabled; only format, kind and insets
// come from the column.
CellInfo MakeCell(const ColumnInfo& column) {
    CellInfo cell;
    cell.Format = column.CellFormat;
    cell.Kind = column.Kind;
    cell.InsetLeft = column.InsetLeft;
    cell.InsetRight = column.InsetRight;
    return cell;
}

int CGridModel::AddColumn(int index, const QString& header) {
    if (index < 0) return -2;
    // An index past the end appends: with 5 columns, index 9 inserts at 5.
    const size_t at = std::min(static_cast<size_t>(index), columns_.size());
    ColumnInfo column;
    column.Header = header;
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(at), column);
    // Each row gets its new cell at the same position, so Cells[i] keeps matching columns_[i].
    for (Row& row : rows_)
        row.Cells.insert(row.Cells.begin() + static_cast<std::ptrdiff_t>(at), MakeCell(column));
    return 0;
}

int CGridModel::SetColumnHeader(const QString& text, int column) {
    if (column < 0 || column >= ColumnCount()) return -2;
    columns_[static_cast<size_t>(column)].Header = text;
    return 0;
}

int CGridModel::SetColumn(int column, const ColumnInfo& info) {
    if (column < 0 || column >= ColumnCount()) return -2;
    // Existing cells keep their kind, format and insets; SetColumnItems is the call that also
    // reaches them.
    columns_[static_cast<size_t>(column)] = info;
    return 0;
}

int CGridModel::SetColumnItems(int column, const QStringList& items) {
    if (column < 0 || column >= ColumnCount()) return -2;
    columns_[static_cast<size_t>(column)].Kind.Items = items;
    for (Row& row : rows_)
        row.Cells[static_cast<size_t>(column)].Kind.Items = items;
    return 0;
}

int CGridModel::SetColumnLocked(int column, bool locked) {
    if (column < 0 || column >= ColumnCount()) return -2;
    columns_[static_cast<size_t>(column)].Locked = locked;
    return 0;
}

const ColumnInfo* CGridModel::Column(int column) const {
    if (column < 0 || column >= ColumnCount()) return nullptr;
    return &columns_[static_cast<size_t>(column)];
}

CGridModel::Row CGridModel::MakeRow(int height) {
    Row row;
    // Post-increment: the first row gets id 1. The counter is never reset, not even by
    // DeleteAllRows.
    row.Id = nextRowId_++;
    row.State.Height = height;
    row.Cells.reserve(columns_.size());
    for (const ColumnInfo& column : columns_)
        row.Cells.push_back(MakeCell(column));
    return row;
}

int CGridModel::InsertRow(int index, int height) {
    if (index < 0) return -3;
    const size_t at = std::min(static_cast<size_t>(index), rows_.size());
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), MakeRow(height));
    // Every row below the insert point moves down, so the cached tops are stale.
    TouchRows();
    return 0;
}

void CGridModel::AppendRows(int count, int height) {
    // max keeps a negative count from reserving anything; the loop does not run for it either.
    rows_.reserve(rows_.size() + static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        rows_.push_back(MakeRow(height));
    TouchRows();
}

int CGridModel::DeleteRow(int row) {
    if (row < 0) return -3;
    if (row >= RowCount()) return -4;
    rows_.erase(rows_.begin() + row);
    TouchRows();
    return 0;
}

void CGridModel::DeleteAllRows() {
    // Swapping with an empty vector also releases the memory, which clear() would keep.
    std::vector<Row>().swap(rows_);
    TouchRows();
}

void CGridModel::SetText(CellInfo& cell, const QString& text) {
    cell.Text = text;
    // Only the exact text "TRUE" checks a check cell; "true", "FALSE" and anything else uncheck
    // it. The Checked flag of other kinds is not touched.
    if (cell.Kind.CheckKind) cell.Checked = text == kCheckTrue;
}

int CGridModel::SetCellText(const QString& text, int row, int column) {
    if (column < 0) return -1;
    if (column >= ColumnCount()) return -2;
    if (row < 0) return -3;
    if (row >= RowCount()) return -4;
    SetText(rows_[static_cast<size_t>(row)].Cells[static_cast<size_t>(column)], text);
    // The rule's result is ignored, so text with no mapped value still returns 0.
    ApplyFirstRule(row, column, text);
    return 0;
}

QString CGridModel::GetCellText(int row, int column) const {
    const CellInfo* cell = Cell(row, column);
    return cell != nullptr ? cell->Text : QString();
}

const CellInfo* CGridModel::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return nullptr;
    return &rows_[static_cast<size_t>(row)].Cells[static_cast<size_t>(column)];
}

CellInfo* CGridModel::Cell(int row, int column) {
    // Shares the bounds checks of the const overload.
    return const_cast<CellInfo*>(std::as_const(*this).Cell(row, column));
}

const CGridModel::Row* CGridModel::RowAt(int row) const {
    return row >= 0 && row < RowCount() ? &rows_[static_cast<size_t>(row)] : nullptr;
}

CGridModel::Row* CGridModel::RowAt(int row) {
    return row >= 0 && row < RowCount() ? &rows_[static_cast<size_t>(row)] : nullptr;
}

int CGridModel::FindRow(uint64_t id, int hint) const {
    // The hint answers in constant time when the row has not moved; otherwise every row is
    // scanned.
    if (const Row* row = RowAt(hint); row != nullptr && row->Id == id) return hint;
    // Ids grow with the position of insertion, but inserts in the middle break the order.
    for (int i = 0; i < RowCount(); ++i) {
        if (rows_[static_cast<size_t>(i)].Id == id) return i;
    }
    return -1;
}

void CGridModel::SetDependents(int rule, int column, std::vector<int> dependents) {
    // Any rule other than 0 goes to the second slot: rule 1 and rule 5 both fill dependents_[1].
    dependents_[rule == 0 ? 0 : 1][column] = std::move(dependents);
}

void CGridModel::SetTextValue(const QString& text, int value) {
    textValues_[text] = value;
}

int CGridModel::ApplyFirstRule(int row, int column, const QString& text) {
    const auto entry = dependents_[0].find(column);
    if (entry == dependents_[0].end()) return 1;
    if (entry->second.empty()) return 2;
    const auto value = textValues_.find(text);
    if (value == textValues_.end()) return -5;
    for (const int dependent : entry->second) {
        // Dependent columns outside the grid are skipped. Example: with textValues_["Off"] = 1,
        // the text "Off" disables the dependents, and text mapped to 0 enables them again.
        if (CellInfo* cell = Cell(row, dependent)) cell->Disabled = value->second != 0;
    }
    return 0;
}

int CGridModel::SecondRule(int column, const QString& text,
                           std::vector<CDependentNotice>* notices) const {
    const auto entry = dependents_[1].find(column);
    if (entry == dependents_[1].end()) return 1;
    if (entry->second.empty()) return 2;
    const auto value = textValues_.find(text);
    if (value == textValues_.end()) return -5;
    for (const int dependent : entry->second)
        notices->push_back({dependent, value->second});
    return 0;
}

void CGridModel::UpdateTops() const {
    if (!topsDirty_) return;
    // One more entry than rows: heights 28 and 40 give tops {0, 28, 68}, and the last entry is the
    // total height.
    tops_.resize(rows_.size() + 1);
    int y = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
        tops_[i] = y;
        y += rows_[i].State.Height;
    }
    tops_[rows_.size()] = y;
    topsDirty_ = false;
}

int CGridModel::RowTop(int row) const {
    UpdateTops();
    // The clamp makes RowTop(RowCount()) the total height, and out-of-range rows read the nearest
    // end.
    return tops_[static_cast<size_t>(std::clamp(row, 0, RowCount()))];
}

int CGridModel::TotalHeight() const {
    return RowTop(RowCount());
}

int CGridModel::RowAtY(int y) const {
    UpdateTops();
    if (y < 0 || y >= tops_.back()) return -1;
    // upper_bound finds the first top above y. With tops {0, 28, 68}, y 27 gives row 0 and y 28
    // gives row 1; y 68 was already rejected as outside.
    const auto above = std::upper_bound(tops_.begin(), tops_.end(), y);
    return static_cast<int>(above - tops_.begin()) - 1;
}

int CGridModel::ColumnLeft(int column) const {
    int x = 0;
    // A negative column sums nothing and gives 0; a column past the end gives the total width.
    for (int i = 0; i < std::min(column, ColumnCount()); ++i)
        x += columns_[static_cast<size_t>(i)].Width;
    return x;
}

int CGridModel::TotalWidth() const {
    return ColumnLeft(ColumnCount());
}

int CGridModel::ColumnAtX(int x) const {
    if (x < 0) return -1;
    int right = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        right += columns_[static_cast<size_t>(i)].Width;
        // With widths 60 and 80, x 59 is column 0, x 60 is column 1 and x 140 is none.
        if (x < right) return i;
    }
    return -1;
}

bool CGridModel::AnySelected() const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const Row& row) { return row.State.Selected; });
}

QString CGridModel::SelectedRowsText() const {
    QString text;
    for (const Row& row : rows_) {
        if (!row.State.Selected) continue;
        for (const CellInfo& cell : row.Cells) {
            text += cell.Text;
            text += QLatin1Char('/');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

int CGridModel::AppendPastedText(QStringView text, int maxRows, int height, int* added) {
    *added = 0;
    const size_t columns = columns_.size();
    const auto addLine = [&](const std::vector<QStringView>& fields) {
        // A line whose field count differs from the column count adds no row and returns true, so
        // the next line is still read.
        if (fields.size() != columns || columns == 0) return true;
        Row row = MakeRow(height);
        // Field 0 is replaced by the 1-based number of the new row: with 3 rows already present
        // the first cell reads "4".
        SetText(row.Cells[0], QString::number(RowCount() + 1));
        for (size_t i = 1; i < columns; ++i)
            SetText(row.Cells[i], fields[i].toString());
        rows_.push_back(std::move(row));
        // The rules run only after push_back, because Cell looks the new row up by index.
        for (size_t i = 0; i < columns; ++i)
            ApplyFirstRule(RowCount() - 1, static_cast<int>(i), rows_.back().Cells[i].Text);
        // Returning false asks for no more lines: with maxRows 10000, the 10000th added row ends
        // the paste.
        return ++*added < maxRows;
    };
    const int result = ForEachPasteLine(text, columns, addLine);
    // The layout cache is marked stale only when rows were actually added.
    if (*added > 0) TouchRows();
    return result;
}

}  // namespace quorvel
