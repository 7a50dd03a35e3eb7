/*
 * Builds two sheets, each holding one filled step list, puts each list into a visible state and
 * saves it as a PNG. Some of that state comes from synthetic mouse events sent straight to the
 * list, the rest from direct calls. Each sheet follows the same order: configure the columns,
 * widen them, fill the rows, show the sheet, then lock, scroll and click. The show comes before
 * the clicks, so the cell rectangles and global positions the events use belong to the laid-out
 * list. Render adds the list's drop-down on top, because that drop-down is a separate window.
 */
#include "grid_sheets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "control_sheets.h"
#include "gallery_sheet.h"
#include "grid/my_edit_lst.h"
#include "grid/step_list_setup.h"
#include "widgets/lang_text.h"
#include "widgets/my_drop_ed.h"

using namespace quorvel;

namespace {

// Size of each list; the height also serves as the sheet row's height in BeginRow.
constexpr int kListWidth = 820, kListHeight = 300;

// The button state matches a real left click: the press and double-click carry LeftButton held,
// the release carries none. sendEvent is synchronous, so the list has handled the event before
// this returns.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Press and release at the centre of the cell, in list coordinates.
void ClickCell(CMyEditLst& list, int row, int column) {
    const QPoint at = list.CellRect(row, column).center();
    SendMouse(list, QEvent::MouseButtonPress, at);
    SendMouse(list, QEvent::MouseButtonRelease, at);
}

// A full click followed by the double-click event at the same centre.
void DoubleClickCell(CMyEditLst& list, int row, int column) {
    ClickCell(list, row, column);
    SendMouse(list, QEvent::MouseButtonDblClick, list.CellRect(row, column).center());
}

// Wider columns than the list shows, so the horizontal bar appears too.
void Widen(CMyEditLst& list) {
    // Each column's info is copied, enlarged and written back. The integer arithmetic truncates,
    // e.g. 90 * 5 / 4 = 112. Column(c) is dereferenced without a check for every index below
    // ColumnCount.
    for (int c = 0; c < list.ColumnCount(); ++c) {
        ColumnInfo column = *list.Model().Column(c);
        column.Width = column.Width * 5 / 4;
        list.SetColumn(c, column);
    }
}

// The host with the list, and the drop-down when it is open (a window of its own).
QImage Render(CGallerySheet& sheet, const CMyEditLst& list) {
    // The sheet's own render leaves out the popup. When the popup is visible, its global top-left
    // is mapped into sheet coordinates and its grab is painted there. grab() is not const, hence
    // the const_cast.
    QImage image = sheet.Render();
    const CMySelWnd& popup = list.ListEditor().Popup();
    if (popup.isVisible()) {
        QPainter painter(&image);
        painter.drawImage(sheet.mapFromGlobal(popup.mapToGlobal(QPoint(0, 0))),
                          const_cast<CMySelWnd&>(popup).grab().toImage());
    }
    return image;
}

bool WriteMagSheet(const QString& folder, const QString& suffix) {
    CGallerySheet sheet(Pick("磁力搅拌器步骤列表", "Magnetic stirrer step list"), 1100, 420);
    sheet.BeginRow(Pick("温度、等待与渐变列只读（无加热），第 5 行选中，其转速编辑中",
                        "Temperature, wait and ramp read-only (no heating), row 5 selected, its "
                        "speed being edited"),
                   kListHeight);
    CMyEditLst& list = sheet.Add(std::make_unique<CMyEditLst>(), kListWidth);
    SetUpMagStepList(list, {100, 1500, 0, 340});
    Widen(list);
    for (int row = 0; row < 16; ++row) {
        list.InsertRow(row);
        // Each row cycles through four patterns. For row index 4 this gives "5", "00:05:00" (5 + 0
        // * 5, zero-padded to two digits), "500", "48.0", "FALSE", an empty ramp, "00:00:30" and
        // "2".
        const QStringList texts = {
            QString::number(row + 1),
            QStringLiteral("00:%1:00").arg(5 + row % 4 * 5, 2, 10, QChar('0')),
            QString::number(300 + row * 50),
            QStringLiteral("%1.0").arg(40 + row * 2),
            row % 4 == 1 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
            row % 4 == 2 ? QStringLiteral("1.5") : QString(),
            QStringLiteral("00:00:30"),
            QString::number(1 + row % 3)};
        for (int c = 0; c < texts.size(); ++c)
            list.SetCellText(texts[c], row, c);
    }
    sheet.show();
    // Locked only after the sheet is shown and filled.
    for (const int column : {kMagColTemp, kMagColWait, kMagColRamp})
        list.SetColumnLocked(column, true);
    list.ScrollTo(0, 28);
    // Row index 4 is the fifth row named in the title; the double-click opens its speed cell for
    // editing.
    DoubleClickCell(list, 4, kMagColSpeed);
    return SaveImage(Render(sheet, list), folder, QStringLiteral("grid_mag_%1.png").arg(suffix));
}

bool WriteOhsSheet(const QString& folder, const QString& suffix) {
    CGallerySheet sheet(Pick("顶置搅拌器步骤列表", "Overhead stirrer step list"), 1100, 420);
    sheet.BeginRow(Pick("第 1 行转速只读，第 4 行选中，其档位列表已打开",
                        "Speed of row 1 read-only, row 4 selected, its level list open"),
                   kListHeight);
    CMyEditLst& list = sheet.Add(std::make_unique<CMyEditLst>(), kListWidth);
    SetUpOhsStepList(list);
    list.SetColumnHeader(MagSpeedHeader(10, 2000), kOhsColSpeed);
    // The same three texts fill the column's choices and the cells, so every cell shows one of its
    // own drop-down entries.
    const QStringList levels = {LangText(186), LangText(187), LangText(188)};
    list.SetColumnItems(kOhsColLevel, levels);
    Widen(list);
    for (int row = 0; row < 14; ++row) {
        list.InsertRow(row);
        // For row index 3 this gives "4", "150", "400" and levels[0].
        const QStringList texts = {QString::number(row + 1), QString::number(60 + row * 30),
                                   QString::number(100 + row * 100), levels[row % 3]};
        for (int c = 0; c < texts.size(); ++c)
            list.SetCellText(texts[c], row, c);
    }
    sheet.show();
    // Row 0 is the first row, so its speed cell becomes read-only.
    list.SetCellDisabled(0, kOhsColSpeed, true);
    list.ScrollTo(1 << 20, 0);  // the level column in full
    // Row index 3 is the fourth row named in the title. The click selects it before its level list
    // is opened below.
    ClickCell(list, 3, kOhsColLevel);
    list.ListEditor().ToggleDropDown();
    const bool ok =
        SaveImage(Render(sheet, list), folder, QStringLiteral("grid_ohs_%1.png").arg(suffix));
    // The popup is hidden once the image is taken, whether or not the save succeeded, since the
    // result was stored first.
    list.ListEditor().Popup().hide();
    return ok;
}

}  // namespace

bool WriteGridSheets(const QString& folder, const QString& suffix) {
    // The magnetic sheet runs first on its own line, and the overhead call comes first in the &&.
    // That way both files are attempted even when one fails.
    const bool mag = WriteMagSheet(folder, suffix);
    return WriteOhsSheet(folder, suffix) && mag;
}
