// A cell edit that is still open when a panel button is clicked, by a click whose press
// and release arrive together (some remote desktops, touch screens and automation tools
// deliver them so): the editor's own end of the edit is a posted message that the button
// would otherwise outrun. Every command must act on what the operator typed.
#include <QCoreApplication>
#include <fstream>
#include <functional>

#include "engine/mag_exp.h"
#include "engine/ohs_exp.h"
#include "panels/mag_panel_rig.h"
#include "panels/ohs_panel_rig.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/widget_test_support.h"

namespace quorvel::test {
namespace {

// Press and release handed to the widget back to back, without the event loop between.
void ClickInOneGo(QWidget* widget, QPoint at = {}) {
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// Opens the model selector's list and chooses a row, both clicks in one go each.
void ChooseModelInOneGo(CMyCb& selector, int row) {
    ClickInOneGo(&selector);
    CMySelWnd& popup = selector.Popup();
    ASSERT_TRUE(popup.isVisible());
    const int y = CMySelWnd::kBorder + row * popup.RowHeight() + popup.RowHeight() / 2;
    ClickInOneGo(&popup, QPoint(20, y - popup.ScrollOffset()));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
}

template <class Rig>
struct CClickCase {
    const char* name;
    int button;  // the command; the model selector chooses `model`
    int model;
    std::vector<QStringList> rows;
    int row;  // the edited cell, in the speed column
    QString typed;
    std::function<void(Rig&)> before;  // after the rows are in, before the edit
    std::function<void(Rig&)> check;   // what the command made of the typed value
};

constexpr int kSpeedColumn = 2;

template <class Rig>
void RunClickCase(const CClickCase<Rig>& c, int model) {
    SCOPED_TRACE(c.name);
    Rig p(model);
    p.Open();
    for (const QStringList& row : c.rows) {
        p.Click(CCtrlPanel::kAddRow);
        p.FillRow(p.List().RowCount() - 1, row);
    }
    if (c.before) c.before(p);
    p.EditCell(c.row, kSpeedColumn, c.typed);
    ASSERT_TRUE(p.List().Editing());
    if (c.button == CCtrlPanel::kModelSelector) {
        ChooseModelInOneGo(*p.template Find<CMyCb>(CCtrlPanel::kModelSelector), c.model);
    } else {
        ClickInOneGo(p.Find(c.button));
    }
    EXPECT_FALSE(p.List().Editing());
    if (c.check) c.check(p);
}

// ---- The magnetic panel (model 9: 50 to 1500 rpm).

using CMagCase = CClickCase<CMagPanelRig>;

const QStringList kMagRow = {"1", "00:10:00", "1200", "40", "00:00:00", "1"};

QString MagSpeed(const CMagPanelRig& p, int row) {
    return p.List().GetCellText(row, kSpeedColumn);
}

TEST(PendingEdit, EachMagneticCommandTakesTheOpenEditFirst) {
    const CMagCase cases[] = {
        {"run program",
         CCtrlPanel::kProgramRun,
         0,
         {kMagRow},
         0,
         "300",
         nullptr,
         [](CMagPanelRig& p) {
             EXPECT_EQ(p.rig.exp.StepList().At(0)->SetSpeed, 300);
             EXPECT_TRUE(p.WaitFor([&] { return p.Instrument().setSpeed == 300; }));
             p.tips.answer = CMyTipDlg::kYes;
             p.Click(CCtrlPanel::kProgramRun);
             EXPECT_FALSE(p.Instrument().stirOn);
         }},
        {"save program",
         CCtrlPanel::kSaveProgram,
         0,
         {kMagRow},
         0,
         "5000",
         nullptr,
         [](CMagPanelRig& p) {
             p.ExpectSaveOutcome(Format(147, {50, 1500}), QString());
         }},
        {"add step",
         CCtrlPanel::kAddRow,
         0,
         {{"1", "00:00:10", "", "", "00:00:00", "1"}},
         0,
         "400",
         nullptr,
         [](CMagPanelRig& p) {
             ASSERT_EQ(p.List().RowCount(), 2);
             EXPECT_EQ(MagSpeed(p, 0), QStringLiteral("400"));
         }},
        {"delete steps",
         CCtrlPanel::kDeleteRows,
         0,
         {kMagRow, kMagRow},
         1,
         "700",
         [](CMagPanelRig& p) { p.List().SetRowSelected(0, true); },
         [](CMagPanelRig& p) {
             ASSERT_EQ(p.List().RowCount(), 1);
             EXPECT_EQ(MagSpeed(p, 0), QStringLiteral("700"));
         }},
        {"open program (not a program file)",
         CCtrlPanel::kOpenProgram,
         0,
         {kMagRow},
         0,
         "800",
         [](CMagPanelRig& p) {
             p.files.answer = QString::fromStdString(p.dir.Dir() + "text.proc");
             std::ofstream(p.files.answer.toStdString()) << "abc";
         },
         [](CMagPanelRig& p) {
             EXPECT_EQ(p.LastBox(), Text(144));
             EXPECT_EQ(MagSpeed(p, 0), QStringLiteral("800"));
         }},
        {"export data",
         CCtrlPanel::kExport,
         0,
         {kMagRow},
         0,
         "900",
         nullptr,
         [](CMagPanelRig& p) {
             EXPECT_EQ(p.LastBox(), Text(155));
             EXPECT_EQ(MagSpeed(p, 0), QStringLiteral("900"));
         }},
        {"model selector (a model without a motor)",
         CCtrlPanel::kModelSelector,
         3,
         {kMagRow},
         0,
         "300",
         nullptr,
         [](CMagPanelRig& p) {
             EXPECT_EQ(p.rig.exp.modelIndex, 3);
             EXPECT_TRUE(p.List().Model().Column(kSpeedColumn)->Locked);
             EXPECT_EQ(MagSpeed(p, 0), QStringLiteral("300"));
         }},
    };
    for (const CMagCase& c : cases)
        RunClickCase(c, 9);
}

// ---- The overhead panel (model 3: three levels, 50 to 2200 rpm).

using COhsCase = CClickCase<COhsPanelRig>;

QStringList OhsRow() {
    return {"1", "600", "400", Text(186)};
}

QString OhsSpeed(const COhsPanelRig& p, int row) {
    return p.List().GetCellText(row, kSpeedColumn);
}

TEST(PendingEdit, EachOverheadCommandTakesTheOpenEditFirst) {
    const COhsCase cases[] = {
        {"run program",
         CCtrlPanel::kProgramRun,
         0,
         {OhsRow()},
         0,
         "300",
         nullptr,
         [](COhsPanelRig& p) {
             EXPECT_EQ(p.rig.exp.StepList().At(0)->SetSpeed, 300);
             EXPECT_TRUE(p.WaitFor([&] { return p.Instrument().setSpeed == 300; }));
             p.tips.answer = CMyTipDlg::kYes;
             p.Click(CCtrlPanel::kProgramRun);
             EXPECT_FALSE(p.Instrument().stirOn);
         }},
        {"save program",
         CCtrlPanel::kSaveProgram,
         0,
         {OhsRow()},
         0,
         "2300",
         nullptr,
         [](COhsPanelRig& p) {
             p.ExpectSaveOutcome(Format(147, {50, 2200}), QString());
         }},
        {"add step",
         CCtrlPanel::kAddRow,
         0,
         {{"1", "10", "", Text(186)}},
         0,
         "500",
         nullptr,
         [](COhsPanelRig& p) {
             ASSERT_EQ(p.List().RowCount(), 2);
             EXPECT_EQ(OhsSpeed(p, 0), QStringLiteral("500"));
         }},
        {"delete steps",
         CCtrlPanel::kDeleteRows,
         0,
         {OhsRow(), OhsRow()},
         1,
         "700",
         [](COhsPanelRig& p) { p.List().SetRowSelected(0, true); },
         [](COhsPanelRig& p) {
             ASSERT_EQ(p.List().RowCount(), 1);
             EXPECT_EQ(OhsSpeed(p, 0), QStringLiteral("700"));
         }},
        {"open program (dialog cancelled)",
         CCtrlPanel::kOpenProgram,
         0,
         {OhsRow()},
         0,
         "800",
         nullptr,
         [](COhsPanelRig& p) {
             EXPECT_EQ(p.files.requests.size(), 1u);
             EXPECT_EQ(OhsSpeed(p, 0), QStringLiteral("800"));
         }},
        {"export data",
         CCtrlPanel::kExport,
         0,
         {OhsRow()},
         0,
         "900",
         nullptr,
         [](COhsPanelRig& p) { EXPECT_EQ(OhsSpeed(p, 0), QStringLiteral("900")); }},
        {"model selector",
         CCtrlPanel::kModelSelector,
         5,
         {OhsRow()},
         0,
         "300",
         nullptr,
         [](COhsPanelRig& p) {
             EXPECT_EQ(p.rig.exp.modelIndex, 5);
             EXPECT_EQ(OhsSpeed(p, 0), QStringLiteral("300"));
         }},
        {"disconnect",
         COverheadCtrlDlg::kLinkButton,
         0,
         {OhsRow()},
         0,
         "600",
         nullptr,
         [](COhsPanelRig& p) {
             EXPECT_FALSE(p.rig.exp.IsPortOpen());
             EXPECT_EQ(OhsSpeed(p, 0), QStringLiteral("600"));
         }},
    };
    for (const COhsCase& c : cases)
        RunClickCase(c, 3);
}

}  // namespace
}  // namespace quorvel::test
