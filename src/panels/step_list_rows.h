#pragma once

#include <QStringList>
#include <vector>

namespace quorvel {

class CMyLstCtrl;

// Appends a row with the texts of its cells, in column order.
void AppendRow(CMyLstCtrl& list, const QStringList& texts);
// Replaces every row with the given ones and repaints once.
void ReplaceRows(CMyLstCtrl& list, const std::vector<QStringList>& rows);
// Deletes the selected rows and numbers the rest in column 0 from 1. The number deleted.
int DeleteSelectedRows(CMyLstCtrl& list);

}  // namespace quorvel
