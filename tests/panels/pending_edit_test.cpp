// A cell edit that is still open when a panel button is clicked, by a click whose press
// and release arrive together (some remote desktops, touch screens and automation tools
// deliver them so): the editor's own end of the edit is a posted message that the button
// would otherwise outrun. Every command must act on what the operator typed.
#include <QCoreApplication>
#include <fstream>
#include <functional>

#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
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

// The speed in a row of the step list.
template <class Rig>
QString Speed(const Rig& p, int row) {
    return p.List().GetCellText(row, kSpeedColumn);
}

// The commands both panels have. row: a full step; empty: a step without a speed; tooFast:
// a speed beyond the model's range, and refusal the check's complaint about it.
template <class Rig>
std::vector<CClickCase<Rig>> SharedCases(const QStringList& row, const QStringList& empty,
                                         const QString& tooFast, const QString& refusal) {
    using Case = CClickCase<Rig>;
    return {
        Case{"run program",
             CCtrlPanel::kProgramRun,
             0,
             {row},
             0,
             "300",
             nullptr,
             [](Rig& p) {
                 EXPECT_EQ(p.rig.exp.StepList().At(0)->SetSpeed, 300);
                 EXPECT_TRUE(p.WaitFor([&] { return p.Instrument().setSpeed == 300; }));
                 p.tips.answer = CMyTipDlg::kYes;
                 p.Click(CCtrlPanel::kProgramRun);
                 EXPECT_FALSE(p.Instrument().stirOn);
             }},
        Case{"save program",
             CCtrlPanel::kSaveProgram,
             0,
             {row},
             0,
             tooFast,
             nullptr,
             [refusal](Rig& p) { p.ExpectSaveOutcome(refusal, QString()); }},
        Case{"add step",
             CCtrlPanel::kAddRow,
             0,
             {empty},
             0,
             "400",
             nullptr,
             [](Rig& p) {
                 ASSERT_EQ(p.List().RowCount(), 2);
                 EXPECT_EQ(Speed(p, 0), QStringLiteral("400"));
             }},
        Case{"delete steps",
             CCtrlPanel::kDeleteRows,
             0,
             {row, row},
             1,
             "700",
             [](Rig& p) { p.List().SetRowSelected(0, true); },
             [](Rig& p) {
                 ASSERT_EQ(p.List().RowCount(), 1);
                 EXPECT_EQ(Speed(p, 0), QStringLiteral("700"));
             }},
        Case{"export data (nothing recorded)",
             CCtrlPanel::kExport,
             0,
             {row},
             0,
             "900",
             nullptr,
             [](Rig& p) {
                 EXPECT_EQ(p.LastBox(), Text(155));
                 EXPECT_EQ(Speed(p, 0), QStringLiteral("900"));
             }},
    };
}

// ---- The magnetic panel (model 9: 50 to 1500 rpm).

TEST(PendingEdit, EachMagneticCommandTakesTheOpenEditFirst) {
    CLanguageInfo::GetInstance()->language = 1;  // the texts the cases are made with
    using Case = CClickCase<CMagPanelRig>;
    const QStringList row = {"1", "00:10:00", "1200", "40", "FALSE", "", "00:00:00", "1"};
    std::vector<Case> cases =
        SharedCases<CMagPanelRig>(row, {"1", "00:00:10", "", "", "FALSE", "", "00:00:00", "1"},
                                  "5000", Format(147, {50, 1500}));
    cases.push_back({"open program (not a program file)",
                     CCtrlPanel::kOpenProgram,
                     0,
                     {row},
                     0,
                     "800",
                     [](CMagPanelRig& p) {
                         p.files.answer = QString::fromStdString(p.dir.Dir() + "text.proc");
                         std::ofstream(p.files.answer.toStdString()) << "abc";
                     },
                     [](CMagPanelRig& p) {
                         EXPECT_EQ(p.LastBox(), Text(144));
                         EXPECT_EQ(Speed(p, 0), QStringLiteral("800"));
                     }});
    cases.push_back({"model selector (a model without a motor)",
                     CCtrlPanel::kModelSelector,
                     3,
                     {row},
                     0,
                     "300",
                     nullptr,
                     [](CMagPanelRig& p) {
                         EXPECT_EQ(p.rig.exp.modelIndex, 3);
                         EXPECT_TRUE(p.List().Model().Column(kSpeedColumn)->Locked);
                         EXPECT_EQ(Speed(p, 0), QStringLiteral("300"));
                     }});
    for (const Case& c : cases)
        RunClickCase(c, 9);
}

// ---- The overhead panel (model 3: three levels, 50 to 2200 rpm).

TEST(PendingEdit, EachOverheadCommandTakesTheOpenEditFirst) {
    CLanguageInfo::GetInstance()->language = 1;  // the texts the cases are made with
    using Case = CClickCase<COhsPanelRig>;
    const QStringList row = {"1", "600", "400", Text(186)};
    std::vector<Case> cases =
        SharedCases<COhsPanelRig>(row, {"1", "10", "", Text(186)}, "2300", Format(147, {50, 2200}));
    cases.push_back({"open program (dialog cancelled)",
                     CCtrlPanel::kOpenProgram,
                     0,
                     {row},
                     0,
                     "800",
                     nullptr,
                     [](COhsPanelRig& p) {
                         EXPECT_EQ(p.files.requests.size(), 1u);
                         EXPECT_EQ(Speed(p, 0), QStringLiteral("800"));
                     }});
    cases.push_back({"model selector",
                     CCtrlPanel::kModelSelector,
                     5,
                     {row},
                     0,
                     "300",
                     nullptr,
                     [](COhsPanelRig& p) {
                         EXPECT_EQ(p.rig.exp.modelIndex, 5);
                         EXPECT_EQ(Speed(p, 0), QStringLiteral("300"));
                     }});
    cases.push_back({"disconnect",
                     COverheadCtrlDlg::kLinkButton,
                     0,
                     {row},
                     0,
                     "600",
                     nullptr,
                     [](COhsPanelRig& p) {
                         EXPECT_FALSE(p.rig.exp.IsPortOpen());
                         EXPECT_EQ(Speed(p, 0), QStringLiteral("600"));
                     }});
    for (const Case& c : cases)
        RunClickCase(c, 3);
}

}  // namespace
}  // namespace quorvel::test
