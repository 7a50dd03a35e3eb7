/*
 * Builds the two step lists' columns on an empty CMyEditLst. StyleList sets the fonts and a header
 * height, and AddTypedColumn appends each column and sets its kind flags. FitColumnWidths then
 * shares out the width, and NameByHeaders names the list from the headers as they stand. Column
 * changes pass redraw false, so FitColumnWidths issues the single repaint.
 */
#include "grid/step_list_setup.h"

#include <numeric>

#include "grid/my_edit_lst.h"
#include "language/language_info.h"
#include "widgets/lang_text.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

// Texts of the headers.
constexpr int kTextStep = 30;
constexpr int kTextRunTime = 31;
constexpr int kTextSpeedRange = 32;
constexpr int kTextTempRange = 33;
constexpr int kTextLevel = 162;
constexpr int kTextSpeed = 174;
constexpr int kTextTemp = 175;
constexpr int kTextRestTime = 178;
constexpr int kTextCycles = 179;
constexpr int kTextWait = 702;
constexpr int kTextRamp = 703;

// Unscaled; StyleMagHeaders sets it in place of the ScaleY(36) height that StyleList sets.
constexpr int kTwoLineHeaderHeight = 54;

// Column shares in column order: the magnetic weights sum to 97, so at a width of 970 the step
// column gets 970 * 6 / 97 = 60.
constexpr int kMagWeights[] = {6, 12, 20, 20, 8, 8, 12, 11};
constexpr int kOhsWeights[] = {8, 18, 24, 20};

// Each kind turns on at most one column flag, and Real also sets isReal on the number flag; Text
// leaves all of them off.
enum class Kind { Text, Number, Real, Time, List, Check };

QString Formatted(int id, const std::vector<CTextArg>& args) {
    return QString::fromStdString(FormatText(LangText(id).toStdString(), args));
}

void StyleList(CMyEditLst& list) {
    list.SetFont(g_FontFace, ScaleXY(18), 400);
    list.SetHeaderFont(g_FontFace, ScaleXY(18), 600);
    list.SetHeaderHeight(ScaleY(36));
    list.StyleEditors();
}

void AddTypedColumn(CMyEditLst& list, int index, const QString& header, Kind kind) {
    list.AddColumn(index, header, false);
    // Copies the column AddColumn created, so its other settings survive; every flag is written,
    // clearing any the column had.
    ColumnInfo column = *list.Model().Column(index);
    column.Kind.NumberKind = kind == Kind::Number || kind == Kind::Real;
    column.Kind.Number.isReal = kind == Kind::Real;
    column.Kind.TimeKind = kind == Kind::Time;
    column.Kind.CheckKind = kind == Kind::Check;
    // A list column keeps its text on one left-aligned line and leaves a right inset for the
    // drop-down triangle.
    if (kind == Kind::List) {
        column.Kind.ListKind = true;
        column.InsetLeft = ScaleX(8);
        column.InsetRight = ScaleX(28);
        column.TriangleWidth = ScaleX(12);
        column.TriangleHeight = ScaleY(8);
        column.CellFormat = kTextLeft | kTextVCenter | kTextSingleLine;
    }
    list.SetColumn(index, column, false);
}

// Assistive technology names the list by its columns.
void NameByHeaders(CMyEditLst& list) {
    QStringList headers;
    for (int c = 0; c < list.ColumnCount(); ++c)
        headers << list.Model().Column(c)->Header;
    list.setAccessibleName(headers.join(QStringLiteral(", ")));
}

}  // namespace

QString MagColumnHeader(int column) {
    constexpr int kIds[kMagColumnCount] = {kTextStep, kTextRunTime, kTextSpeed,    kTextTemp,
                                           kTextWait, kTextRamp,    kTextRestTime, kTextCycles};
    // Out-of-range columns get an empty text.
    return column >= 0 && column < kMagColumnCount ? LangText(kIds[column]) : QString();
}

QString MagSpeedHeader(int speedMin, int speedMax) {
    // A negative bound drops the range; with 50 and 1500, the range text's placeholders take those
    // two values in order.
    if (speedMin < 0 || speedMax < 0) return LangText(kTextSpeed);
    return Formatted(kTextSpeedRange, {speedMin, speedMax});
}

QString MagTempHeader(double tempMin, double tempMax) {
    if (tempMin < 0 || tempMax < 0) return LangText(kTextTemp);
    return Formatted(kTextTempRange, {tempMin, tempMax});
}

void FitColumnWidths(CMyEditLst& list, const int* weights, int count) {
    const int total = std::accumulate(weights, weights + count, 0);
    // Leaves room for the scroll bar.
    const int width = list.BodyRect().width() - list.ScrollBarSize();
    // Zero weights or a list not yet sized leave the widths unchanged.
    if (total <= 0 || width <= 0) return;
    int used = 0;
    for (int i = 0; i < count && i < list.ColumnCount(); ++i) {
        ColumnInfo column = *list.Model().Column(i);
        // The last column takes what rounding down left over: at 701 the overhead columns get 80,
        // 180, 240 and 701 - 500 = 201.
        column.Width = i == count - 1 ? width - used : width * weights[i] / total;
        used += column.Width;
        list.SetColumn(i, column, false);
    }
    list.update();
}

void SetUpMagStepList(CMyEditLst& list, const CMagListRanges& ranges) {
    StyleList(list);
    AddTypedColumn(list, kMagColStep, MagColumnHeader(kMagColStep), Kind::Text);
    AddTypedColumn(list, kMagColRunTime, MagColumnHeader(kMagColRunTime), Kind::Time);
    AddTypedColumn(list, kMagColSpeed, MagSpeedHeader(ranges.speedMin, ranges.speedMax),
                   Kind::Number);
    AddTypedColumn(list, kMagColTemp, MagTempHeader(ranges.tempMin, ranges.tempMax), Kind::Real);
    AddTypedColumn(list, kMagColWait, MagColumnHeader(kMagColWait), Kind::Check);
    AddTypedColumn(list, kMagColRamp, MagColumnHeader(kMagColRamp), Kind::Real);
    AddTypedColumn(list, kMagColRestTime, MagColumnHeader(kMagColRestTime), Kind::Time);
    AddTypedColumn(list, kMagColCycles, MagColumnHeader(kMagColCycles), Kind::Number);
    FitColumnWidths(list, kMagWeights, static_cast<int>(std::size(kMagWeights)));
    StyleMagHeaders(list);
    NameByHeaders(list);
}

void StyleMagHeaders(CMyEditLst& list) {
    list.SetHeaderHeight(ScaleY(kTwoLineHeaderHeight));
    for (int c = 0; c < list.ColumnCount(); ++c) {
        ColumnInfo column = *list.Model().Column(c);
        // Word break lets a header wrap onto the second line; an ellipsis ends one that is still
        // too long.
        column.HeaderFormat = kTextCenter | kTextVCenter | kTextWordBreak | kTextEndEllipsis;
        list.SetColumn(c, column, false);
    }
}

void SetUpOhsStepList(CMyEditLst& list) {
    StyleList(list);
    AddTypedColumn(list, kOhsColStep, LangText(kTextStep), Kind::Text);
    AddTypedColumn(list, kOhsColRunTime, LangText(kTextRunTime), Kind::Real);
    // The speed header stays empty here.
    AddTypedColumn(list, kOhsColSpeed, QString(), Kind::Number);
    AddTypedColumn(list, kOhsColLevel, LangText(kTextLevel), Kind::List);
    FitColumnWidths(list, kOhsWeights, static_cast<int>(std::size(kOhsWeights)));
    NameByHeaders(list);
}

}  // namespace quorvel
