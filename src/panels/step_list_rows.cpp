/*
 * Fills the list control from rows of cell texts and deletes the selected rows, repainting once
 * per call rather than once per cell.
 */
#include "panels/step_list_rows.h"

#include "grid/my_lst_ctrl.h"

namespace quorvel {

namespace {

void FillRow(CMyLstCtrl& list, int row, const QStringList& texts) {
    for (int column = 0; column < texts.size(); ++column) {
        list.SetCellText(texts[column], row, column, false);
    }
}

}  // namespace

void AppendRow(CMyLstCtrl& list, const QStringList& texts) {
    const int row = list.RowCount();
    list.InsertRow(row);
    FillRow(list, row, texts);
    list.update();
}

void ReplaceRows(CMyLstCtrl& list, const std::vector<QStringList>& rows) {
    list.DeleteAllRows();
    for (const QStringList& texts : rows) {
        const int row = list.RowCount();
        list.InsertRow(row);
        FillRow(list, row, texts);
    }
    list.update();
}

int DeleteSelectedRows(CMyLstCtrl& list) {
    int deleted = 0;
    // Walks from the last row up, so deleting a row never shifts a row still to be checked.
    for (int row = list.RowCount() - 1; row >= 0; --row) {
        if (!list.IsRowSelected(row)) continue;
        list.DeleteRow(row);
        ++deleted;
    }
    if (deleted == 0) return 0;
    // Renumbers what is left: rows 1 to 4 with row 2 deleted now read 1, 2, 3.
    for (int row = 0; row < list.RowCount(); ++row) {
        list.SetCellText(QString::number(row + 1), row, 0, false);
    }
    list.update();
    return deleted;
}

}  // namespace quorvel
