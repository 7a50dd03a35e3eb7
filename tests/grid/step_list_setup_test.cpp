/*
 * Builds the magnetic and overhead step lists with their setup functions and checks each column's
 * header text, editor kind and layout. KindsOf reduces a column's cell kind to four flags, so a
 * whole list of expectations can be checked against one table. The operator== beside it makes that
 * comparison possible for the plain struct.
 */
#include "grid/step_list_setup.h"

#include <gtest/gtest.h>

#include "grid/my_edit_lst.h"
#include "language/language_info.h"
#include "widgets/lang_text.h"
#include "widgets/text_format.h"
#include "widgets/widget_test_support.h"

namespace quorvel {
namespace {

// Four flags per column: a number editor, a real rather than integer number, a time editor and a
// list editor.
struct Kinds {
    bool number, real, time, list;
};

Kinds KindsOf(const CMyEditLst& list, int column) {
    const CCellKind& k = list.Model().Column(column)->Kind;
    return {k.NumberKind, k.Number.isReal, k.TimeKind, k.ListKind};
}

bool operator==(const Kinds& a, const Kinds& b) {
    return a.number == b.number && a.real == b.real && a.time == b.time && a.list == b.list;
}

// Waiting (a check box) and the ramp (a real number) stand beside the temperature; the
// headers take two lines so the ranges stay whole.
TEST(StepListSetUp, TheMagneticListHasEightColumnsWithTheirHeadersAndEditors) {
    // Language 1 selects English, the language the literal speed and temperature headers below are
    // written in.
    CLanguageInfo::GetInstance()->language = 1;
    CMyEditLst list;
    list.resize(900, 300);
    // The four limits reappear in the headers as speed 100-1500 rpm and temperature 0-340 °C.
    SetUpMagStepList(list, {100, 1500, 0, 340});
    ASSERT_EQ(list.ColumnCount(), 8);
    EXPECT_EQ(list.Model().Column(0)->Header, LangText(30));
    EXPECT_EQ(list.Model().Column(1)->Header, LangText(31));
    EXPECT_EQ(list.Model().Column(2)->Header, QStringLiteral("Speed (100-1500 rpm)"));
    EXPECT_EQ(list.Model().Column(3)->Header, QStringLiteral("Temperature (0-340 °C)"));
    EXPECT_EQ(list.Model().Column(kMagColWait)->Header, QStringLiteral("Wait"));
    EXPECT_EQ(list.Model().Column(kMagColRamp)->Header, QStringLiteral("Ramp"));
    EXPECT_EQ(list.Model().Column(kMagColRestTime)->Header, LangText(178));
    EXPECT_EQ(list.Model().Column(kMagColCycles)->Header, LangText(179));
    // Row c belongs to column c. A real number has both number and real set, and an integer has
    // only number. The wait check box has none of the four, since its kind is tested on its own
    // through CheckKind.
    const Kinds expected[] = {{false, false, false, false}, {false, false, true, false},
                              {true, false, false, false},  {true, true, false, false},
                              {false, false, false, false}, {true, true, false, false},
                              {false, false, true, false},  {true, false, false, false}};
    for (int c = 0; c < 8; ++c) {
        EXPECT_TRUE(KindsOf(list, c) == expected[c]) << c;
        EXPECT_EQ(list.Model().Column(c)->Kind.CheckKind, c == kMagColWait) << c;
        EXPECT_NE(list.Model().Column(c)->HeaderFormat & kTextWordBreak, 0) << c;
    }
    EXPECT_EQ(list.HeaderHeight(), ScaleY(54));
    EXPECT_EQ(list.HeaderFont().weight(), QFont::DemiBold);
    // The columns share the whole body width except the strip kept for the vertical scroll bar.
    EXPECT_EQ(list.Model().TotalWidth(), list.BodyRect().width() - list.ScrollBarSize());

    // A negative limit drops the range and leaves the bare header text from the language table.
    EXPECT_EQ(MagSpeedHeader(-1, 1500), LangText(174));
    EXPECT_EQ(MagTempHeader(0, -1), LangText(175));
}

TEST(StepListSetUp, TheOverheadListHasFourColumnsAndALeftAlignedLevelList) {
    CMyEditLst list;
    list.resize(700, 300);
    SetUpOhsStepList(list);
    ASSERT_EQ(list.ColumnCount(), 4);
    EXPECT_EQ(list.Model().Column(2)->Header, QString());
    EXPECT_EQ(list.Model().Column(3)->Header, LangText(162));
    EXPECT_TRUE(KindsOf(list, 1) == (Kinds{true, true, false, false}));
    EXPECT_TRUE(KindsOf(list, 2) == (Kinds{true, false, false, false}));
    EXPECT_TRUE(KindsOf(list, 3) == (Kinds{false, false, false, true}));
    const ColumnInfo& level = *list.Model().Column(3);
    EXPECT_EQ(level.CellFormat, kTextLeft | kTextVCenter | kTextSingleLine);
    EXPECT_EQ(level.InsetLeft, ScaleX(8));
    EXPECT_EQ(level.InsetRight, ScaleX(28));

    // Items the panel fills in later reach the rows already there.
    list.InsertRow(0);
    // Items set after a row already exists are copied into that row's cell, so its list offers
    // both.
    list.SetColumnItems(3, {QStringLiteral("L1"), QStringLiteral("L2")});
    EXPECT_EQ(list.Model().Cell(0, 3)->Kind.Items.size(), 2);
}

}  // namespace
}  // namespace quorvel
