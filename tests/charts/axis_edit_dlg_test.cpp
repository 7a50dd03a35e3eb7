/*
 * Drives the axis-limits dialog as an operator would: fields and buttons are found by id, text is
 * typed and buttons are clicked, and the tests read what DoModal returned and which limits the
 * dialog reports as changed. RunDialog queues the actions on a zero-delay timer, so they run
 * inside the dialog's modal loop once it is shown. A table of cases checks the OK path, meaning
 * the result, the one refusal text the recording presenter shows and the four changed flags.
 * Further tests cover the scaled layout, the caption band's drawing and dragging, and a
 * double-click on a chart view that applies only the limits the operator changed.
 */
#include "charts/axis_edit_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>

#include "chart_test_support.h"
#include "language/language_info.h"
#include "support/recording_presenters.h"
#include "widgets/widget_test_support.h"

namespace quorvel {
namespace {

using test::CRecordingTipPresenter;

QString Text(int id) {
    return QString::fromStdString(CLanguageInfo::GetInstance()->GetText(id));
}

// Replaces a field's text the way the operator does: select all, type.
void Type(QWidget* dialog, int id, const QString& text) {
    // Keys go to the active window, so a dialog that is not yet active is activated and waited for
    // first; otherwise the typed text would be lost.
    if (!dialog->isActiveWindow()) {
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    auto* field = FindById<CMyEd>(dialog, id);
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    // Ctrl+A followed by Delete empties the field whatever it held, so the new text replaces the
    // shown value instead of being inserted into it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void Click(QWidget* dialog, int id) {
    QTest::mouseClick(FindById<CMyBt>(dialog, id), Qt::LeftButton);
}

// Runs act on the dialog once it is up, and returns what DoModal gave.
int RunDialog(CAxisEditDlg& dialog, const std::function<void(CAxisEditDlg&)>& act) {
    // The timer fires only once an event loop runs, which is the modal loop inside DoModal, so act
    // finds the dialog shown; a dialog still open afterwards is cancelled so DoModal returns
    // instead of blocking the test.
    QTimer::singleShot(0, [&] {
        act(dialog);
        if (dialog.isVisible()) Click(&dialog, CAxisEditDlg::kIdCancel);
    });
    return dialog.DoModal();
}

struct Typed {
    int id;
    const char* text;
};

struct DialogCase {
    const char* name;
    double xMin, xMax, yMin, yMax;
    std::vector<Typed> typed;
    bool accepted;
    // Ids of language texts; the expected message is each text followed by a newline, so {22, 23}
    // expects Text(22) + "\n" + Text(23) + "\n".
    std::vector<int> messageTexts;  // the texts of the refusal, in order
    // Only read for accepted cases; refused cases leave it empty.
    std::vector<bool> changed;      // x max, x min, y max, y min
};

void PrintTo(const DialogCase& c, std::ostream* out) {
    *out << c.name;
}

class AxisDialogChecks : public ::testing::TestWithParam<DialogCase> {};

TEST_P(AxisDialogChecks, TypedLimitsAreCheckedOnOk) {
    const DialogCase& c = GetParam();
    CRecordingTipPresenter presenter;
    CTipPresenterScope scope(presenter);
    CAxisEditDlg dialog;
    dialog.SetXMin(c.xMin);
    dialog.SetXMax(c.xMax);
    dialog.SetYMin(c.yMin);
    dialog.SetYMax(c.yMax);
    const int result = RunDialog(dialog, [&](CAxisEditDlg& d) {
        for (const Typed& t : c.typed)
            Type(&d, t.id, QString::fromUtf8(t.text));
        Click(&d, CAxisEditDlg::kIdOk);
    });
    // An accepted OK gives 1; a refused OK leaves the dialog open, RunDialog then cancels it, and
    // the result is 2.
    EXPECT_EQ(result, c.accepted ? 1 : 2);
    if (c.messageTexts.empty()) {
        EXPECT_TRUE(presenter.shown.empty());
    } else {
        // All refusal texts arrive together in a single tip, not one tip per wrong range.
        ASSERT_EQ(presenter.shown.size(), 1u);
        QString expected;
        for (int id : c.messageTexts)
            expected += Text(id) + QLatin1Char('\n');
        EXPECT_EQ(presenter.shown[0].text, expected);
    }
    if (c.accepted) {
        EXPECT_EQ((std::vector<bool>{dialog.XMaxChanged(), dialog.XMinChanged(),
                                     dialog.YMaxChanged(), dialog.YMinChanged()}),
                  c.changed);
    }
}

// As the cases bear out, 1034 and 1035 are the x maximum and minimum fields, 1036 and 1037 the y
// maximum and minimum; text 22 refuses the x range and 23 the y range. In
// "TextThatIsNotANumberReadsAsZero", "abc" in the x minimum gives 0, which differs from 10 and
// still lies below 300, so it is accepted as a change.
const DialogCase kDialogCases[] = {
    {"UnchangedFieldsReportNoChange", 0, 300, 0, 1500, {}, true, {}, {false, false, false, false}},
    {"SameValueInAnotherFormIsNoChange",
     0,
     300,
     0,
     1500,
     {{1034, "300.0"}, {1036, "1500"}},
     true,
     {},
     {false, false, false, false}},
    {"NewMaximumIsReported",
     0,
     300,
     0,
     1500,
     {{1036, "1800"}},
     true,
     {},
     {false, false, true, false}},
    {"EqualXLimitsAreRefused", 0, 300, 0, 1500, {{1035, "300"}}, false, {22}, {}},
    {"BothRangesWrongShowBothTexts",
     0,
     300,
     0,
     1500,
     {{1034, "-5"}, {1037, "2000"}},
     false,
     {22, 23},
     {}},
    {"TextThatIsNotANumberReadsAsZero",
     10,
     300,
     0,
     1500,
     {{1035, "abc"}},
     true,
     {},
     {false, true, false, false}},
    // "1e999" is infinite, and a limit beyond a billion leaves the scale's bounds.
    {"InfiniteValueIsRefused", 0, 300, 0, 1500, {{1036, "1e999"}}, false, {23}, {}},
    {"HugeValueIsRefused", 0, 300, 0, 1500, {{1034, "1e20"}}, false, {22}, {}},
    // The minimum 10.004 shows as "10.00"; the untouched field keeps the exact value, so
    // a maximum of 10.002 would invert the axis.
    {"UntouchedFieldKeepsItsExactLimit", 0, 300, 10.004, 20, {{1036, "10.002"}}, false, {23}, {}},
};

// Each instance is named after its case, so the names must stay unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(Cases, AxisDialogChecks, ::testing::ValuesIn(kDialogCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AxisDialog, CancelReadsNothing) {
    CAxisEditDlg dialog;
    dialog.SetXMax(300);
    const int result = RunDialog(dialog, [](CAxisEditDlg& d) {
        Type(&d, CAxisEditDlg::kIdXMax, QStringLiteral("100"));
        Click(&d, CAxisEditDlg::kIdCancel);
    });
    // Cancel reads no field, so the typed 100 never counts as a change of the x maximum.
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(dialog.XMaxChanged());
}

TEST(AxisDialog, LayoutFollowsTheScaleFactors) {
    // The dialog built inside the scope takes these factors; the expected rectangles below are the
    // ones it should have at 0.5 and 0.75.
    test::CScaleScope scale(0.5, 0.75);
    CAxisEditDlg dialog;
    RunDialog(dialog, [](CAxisEditDlg& d) {
        EXPECT_EQ(d.size(), QSize(290, 240));
        EXPECT_EQ(FindById<CMyEd>(&d, CAxisEditDlg::kIdXMin)->geometry(), QRect(20, 60, 100, 30));
        EXPECT_EQ(FindById<CMyEd>(&d, CAxisEditDlg::kIdYMax)->geometry(), QRect(170, 135, 100, 30));
        EXPECT_EQ(FindById<CMyBt>(&d, CAxisEditDlg::kIdCancel)->geometry(),
                  QRect(230, 195, 50, 30));
        // Limits show with two decimals, so a y minimum of 0 reads "0.00".
        EXPECT_EQ(FindById<CMyEd>(&d, CAxisEditDlg::kIdYMin)->FieldText(), QStringLiteral("0.00"));
    });
}

TEST(AxisDialog, CaptionBandIsAGradientWithTheTitleAndDragsTheDialog) {
    CAxisEditDlg dialog;
    RunDialog(dialog, [](CAxisEditDlg& d) {
        const QImage face = test::Grab(d);
        // At row 20 the band's left edge and its right edge carry different colours, each within a
        // tolerance of 6, and the body below stays pure white.
        EXPECT_TRUE(test::Near(face.pixel(3, 20), 0xFF244C84, 6));
        EXPECT_TRUE(test::Near(face.pixel(d.width() - 4, 20), 0xFF283D5D, 6));
        EXPECT_GT(test::CountNear(face, QRect(150, 2, 280, 36), qRgb(255, 255, 255), 30), 20)
            << "the white title";
        EXPECT_TRUE(test::Near(face.pixel(300, 150), qRgb(255, 255, 255), 0));
        // The pointer moves on the screen; the band follows it.
        const QPoint before = d.pos();
        // The press, move and release use the same local point but global points 50 by 30 apart;
        // the dialog must move by exactly that offset.
        const QPointF grip(60, 20), start = d.mapToGlobal(grip), end = start + QPointF(50, 30);
        QMouseEvent press(QEvent::MouseButtonPress, grip, start, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&d, &press);
        QMouseEvent move(QEvent::MouseMove, grip + QPointF(50, 30), end, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, grip, end, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&d, &release);
        EXPECT_EQ(d.pos() - before, QPoint(50, 30));
    });
}

using AxisDialogFromView = test::CViewTest;

// A double-click on the view opens the dialog with its limits; only what the operator
// changed is applied.
TEST_F(AxisDialogFromView, DoubleClickAppliesOnlyChangedLimits) {
    view.SetXMax(101, false);  // 105
    QString shownXMax;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CAxisEditDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The button of the double-click goes up while the dialog is open.
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(300, 150));
        // Captured before anything is typed, this is the limit the view handed to the dialog.
        shownXMax = FindById<CMyEd>(dialog, CAxisEditDlg::kIdXMax)->FieldText();
        Type(dialog, CAxisEditDlg::kIdYMax, QStringLiteral("900"));
        Type(dialog, CAxisEditDlg::kIdXMax, QStringLiteral("201"));
        Click(dialog, CAxisEditDlg::kIdOk);
    });
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, QPoint(300, 150));
    EXPECT_EQ(shownXMax, QStringLiteral("105.00"));
    // Y max was changed, so it and its step are applied; the untouched y minimum stays 0.
    EXPECT_EQ(view.Scale().YMax, 900);
    EXPECT_EQ(view.Scale().YStep, 180);
    EXPECT_EQ(view.Scale().XMax, 205) << "the x maximum is rounded as SetXMax does";
    EXPECT_EQ(view.Scale().YMin, 0);
    // OK closed the dialog, so no modal widget is left.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is gone";
}

}  // namespace
}  // namespace quorvel
