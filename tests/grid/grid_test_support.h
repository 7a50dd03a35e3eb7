/*
 * Shared helpers for the grid widget tests: a gtest printer for QStringList, a filler that builds
 * columns and labelled rows, the pixel centre of a cell, a synthetic wheel event, and the
 * clipboard text.
 */
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWheelEvent>

#include "grid/my_lst_ctrl.h"
#include "widgets/widget_test_support.h"

// Readable lists of texts in test failures.
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '"' << texts.join(QStringLiteral("\", \"")).toStdString() << '"';
}

namespace quorvel::test {

// Columns of the given width, header 30 px high, and rows whose cells hold "r<row>c<col>".
inline void FillGrid(CMyLstCtrl& grid, int columns, int rows, int width = 80) {
    // The header is fixed at 30 px, so in the tests the body starts at y = 30.
    grid.SetHeaderHeight(30);
    for (int c = 0; c < columns; ++c) {
        grid.AddColumn(c, QStringLiteral("H%1").arg(c));
        // The width is changed on a copy of the column's info and written back through SetColumn.
        ColumnInfo info = *grid.Model().Column(c);
        info.Width = width;
        grid.SetColumn(c, info);
    }
    for (int r = 0; r < rows; ++r) {
        grid.InsertRow(r);
        for (int c = 0; c < columns; ++c)
            grid.SetCellText(QStringLiteral("r%1c%2").arg(r).arg(c), r, c);
    }
}

inline QPoint CellCenter(CMyLstCtrl& grid, int row, int column) {
    return grid.CellRect(row, column).center();
}

inline void Wheel(QWidget& widget, int angle, QPoint at = QPoint(50, 50)) {
    // Only the vertical angle delta is set, in eighths of a degree as Qt counts it. So 120 is one
    // usual notch, and negative values mean rolling toward the user.
    QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

inline QString ClipboardText() {
    return QGuiApplication::clipboard()->text();
}

}  // namespace quorvel::test
