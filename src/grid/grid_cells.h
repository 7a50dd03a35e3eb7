#pragma once

#include <QRgb>
#include <QString>
#include <QStringList>

#include "widgets/my_ed.h"
#include "widgets/text_format.h"

namespace quorvel {

// Centred both ways on one line, cut with an ellipsis.
constexpr int kGridTextFormat = kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis;

// Texts of a check cell.
inline const QString kCheckTrue = QStringLiteral("TRUE");
inline const QString kCheckFalse = QStringLiteral("FALSE");

// What a cell holds and how it is edited; a new cell copies these from its column.
struct CCellKind {
    bool CheckKind = false;     // a check box
    bool SwatchKind = false;    // a rounded colour swatch
    bool ListKind = false;      // a choice among Items, with a triangle at the right
    bool NumberKind = false;    // a number, edited with the numeric editor
    bool TimeKind = false;      // a time, edited with the time editor
    CNumberRecord Number;       // handed to the numeric editor; lower limit applied on commit
    QStringList Items;          // offered by a list cell
    bool OpenDropDown = false;  // a list cell opens its list at once when clicked
};

struct ColumnInfo {
    QString Header;
    bool HeaderColorOn = false;  // which of the two header colours fills the header cell
    QRgb HeaderColor = qRgb(0xF0, 0xF0, 0xF0);
    QRgb HeaderColorOff = qRgb(0xFA, 0xFA, 0xFA);
    int Width = 60;
    int HeaderFormat = kGridTextFormat;
    int CellFormat = kGridTextFormat;
    CCellKind Kind;
    bool Locked = false;        // no cell of the column can be edited
    bool NotifyChange = false;  // a committed change is reported to the owner (7055)
    int InsetLeft = 0;          // text distance from the cell edges
    int InsetRight = 0;
    int TriangleWidth = 12;  // the list cell's triangle
    int TriangleHeight = 8;
};

struct CellInfo {
    QString Text;
    int Format = kGridTextFormat;
    CCellKind Kind;
    bool Checked = false;
    bool Disabled = false;  // painted read-only and never edited
    QRgb ReadOnlyColor = qRgb(0xF7, 0xF7, 0xF7);
    QRgb SwatchColor = qRgb(0x42, 0xA6, 0xBE);
    int SwatchWidth = 20;
    int SwatchHeight = 20;
    int SwatchRadius = 4;
    int InsetLeft = 0;
    int InsetRight = 0;
};

// A new cell of a column.
CellInfo MakeCell(const ColumnInfo& column);

// Layout record of a row.
struct RowState {
    int Height = 28;
    bool Selected = false;
    bool Locked = false;
};

}  // namespace quorvel
