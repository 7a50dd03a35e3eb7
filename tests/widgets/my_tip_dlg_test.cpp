/*
 * Tests CMyTipDlg from its static entry points down to the pixels of its border. The entry points
 * AskYesNo, ShowNotice, ShowError and ShowNoticeWithAction hand the text, form and action to
 * whatever tip presenter is installed and return its answer. Run shows the real modal box and
 * returns the operator's choice. InitDialog lays out a 600x300 box, first shrinking the message
 * font, then wrapping the message, and only then growing the box. Tests that use Run queue a
 * zero-delay timer first, because Run blocks in its own event loop; the timer fires inside that
 * loop, finds the box as the active modal widget and presses a button.
 */
#include "widgets/my_tip_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/recording_presenters.h"
#include "widget_test_support.h"
#include "widgets/ui_scale.h"

namespace quorvel {
namespace {

using test::CRecordingTipPresenter;
using test::CScaleScope;
using test::Grab;
using test::Near;

// A recording presenter is installed for the scope, so no box appears; each entry point returns
// the presenter's answer and is recorded with its form and text.
TEST(TipDlg, EntryPointsGoThroughThePresenterWithTheirForm) {
    CRecordingTipPresenter presenter;
    {
        CTipPresenterScope scope(presenter);
        presenter.answer = 6;
        EXPECT_EQ(CMyTipDlg::AskYesNo(QStringLiteral("Stop?")), 6);
        presenter.answer = 1;
        EXPECT_EQ(CMyTipDlg::ShowNotice(QStringLiteral("Saved")), 1);
        EXPECT_EQ(CMyTipDlg::ShowError(QStringLiteral("Failed")), 1);
        EXPECT_EQ(&TipPresenter(), &presenter);
    }
    EXPECT_NE(&TipPresenter(), &presenter) << "the scope puts the default back";
    ASSERT_EQ(presenter.shown.size(), 3u);
    EXPECT_EQ(presenter.shown[0].form, CMyTipDlg::kQuestion);
    EXPECT_EQ(presenter.shown[0].text, QStringLiteral("Stop?"));
    EXPECT_EQ(presenter.shown[1].form, CMyTipDlg::kNotice);
    EXPECT_EQ(presenter.shown[2].form, CMyTipDlg::kError);
}

// How the timer callback ends the modal box: a click on the first or second button, or Escape.
enum class Act { First, Second, Escape };

// One parameter row: the box form, the act, and the value Run must return.
struct AnswerCase {
    int form;
    Act act;
    int answer;
};

class TipDlgAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Runs the real box modally and acts on it once it is up.
TEST_P(TipDlgAnswers, TheOperatorsChoiceIsReturned) {
    const AnswerCase c = GetParam();
    bool secondShown = false;
    QString shownText;
    // Zero delay means the callback runs on the first pass of the modal loop, after the box is up.
    QTimer::singleShot(0, [&] {
        auto* box = dynamic_cast<CMyTipDlg*>(QApplication::activeModalWidget());
        // ASSERT in a lambda only returns from the lambda; with no box nothing gets clicked and
        // Run would not return.
        ASSERT_NE(box, nullptr);
        // The second button's visibility is captured so the test can check it appears only for
        // questions.
        secondShown = FindById<CMyBt>(box, CMyTipDlg::kIdSecond)->isVisible();
        shownText = FindById<CMySt>(box, CMyTipDlg::kIdMessage)->Text();
        if (c.act == Act::Escape) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            const int id = c.act == Act::First ? CMyTipDlg::kIdFirst : CMyTipDlg::kIdSecond;
            QTest::mouseClick(FindById<CMyBt>(box, id), Qt::LeftButton);
        }
    });
    // A null parent is passed; c.answer is what the act must produce.
    EXPECT_EQ(CMyTipDlg::Run(c.form, QStringLiteral("Message"), nullptr), c.answer);
    EXPECT_EQ(secondShown, c.form == CMyTipDlg::kQuestion);
    EXPECT_EQ(shownText, QStringLiteral("Message"));
}

// Escape returns 2, the same as the question's second button; the first button returns 1 for
// notices and errors and 6 for questions.
INSTANTIATE_TEST_SUITE_P(Forms, TipDlgAnswers,
                         ::testing::Values(AnswerCase{CMyTipDlg::kNotice, Act::First, 1},
                                           AnswerCase{CMyTipDlg::kNotice, Act::Escape, 2},
                                           AnswerCase{CMyTipDlg::kQuestion, Act::First, 6},
                                           AnswerCase{CMyTipDlg::kQuestion, Act::Second, 2},
                                           AnswerCase{CMyTipDlg::kQuestion, Act::Escape, 2},
                                           AnswerCase{CMyTipDlg::kError, Act::First, 1}));

// A notice with an action has a button for it beside its own; the others have none.
TEST(TipDlg, ANoticeWithAnActionAnswersWhichButtonWasPressed) {
    // Runs the box twice with an action caption, first pressing the action button (kIdThird) and
    // then the first button, which return kAction and kOk.
    for (const int id : {CMyTipDlg::kIdThird, CMyTipDlg::kIdFirst}) {
        QString caption;
        QRect place;
        QTimer::singleShot(0, [&] {
            auto* box = dynamic_cast<CMyTipDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto* action = FindById<CMyBt>(box, CMyTipDlg::kIdThird);
            // The caption is taken only when the button is visible, so a hidden action button
            // fails the caption check.
            caption = action->isVisible() ? action->accessibleName() : QString();
            place = action->geometry();
            QTest::mouseClick(FindById<CMyBt>(box, id), Qt::LeftButton);
        });
        const int answer = CMyTipDlg::Run(CMyTipDlg::kNotice, QStringLiteral("Message"), nullptr,
                                          QStringLiteral("Open folder"));
        EXPECT_EQ(answer, id == CMyTipDlg::kIdThird ? CMyTipDlg::kAction : CMyTipDlg::kOk);
        EXPECT_EQ(caption, QStringLiteral("Open folder"));
        // The action button spans x 329 to 459, ending 10 pixels before the notice's first button
        // at 469.
        EXPECT_EQ(place, QRect(329, 222, 130, 44));
    }
    // The same action on a question form leaves the third button hidden; isVisibleTo checks this
    // without showing the box.
    CMyTipDlg plain;
    plain.SetAction(QStringLiteral("Open folder"));
    plain.SetForm(CMyTipDlg::kQuestion);
    plain.InitDialog();
    EXPECT_FALSE(FindById<CMyBt>(&plain, CMyTipDlg::kIdThird)->isVisibleTo(&plain));

    CRecordingTipPresenter presenter;
    CTipPresenterScope scope(presenter);
    // The presenter's answer defaults here, and the recorded row must carry the action caption
    // "Go".
    EXPECT_EQ(CMyTipDlg::ShowNoticeWithAction(QStringLiteral("Left"), QStringLiteral("Go")), 1);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].action, QStringLiteral("Go"));
}

TEST(TipDlg, LayoutOfTheForms) {
    for (const int form : {CMyTipDlg::kNotice, CMyTipDlg::kQuestion}) {
        CMyTipDlg box;
        box.SetForm(form);
        box.InitDialog();
        EXPECT_EQ(box.size(), QSize(600, 300));
        // Icon and message places do not depend on the form.
        EXPECT_EQ(FindById<CMySt>(&box, CMyTipDlg::kIdIcon)->geometry(), QRect(46, 46, 43, 43));
        EXPECT_EQ(FindById<CMySt>(&box, CMyTipDlg::kIdMessage)->geometry(),
                  QRect(112, 100, 440, 120));
        const QRect first = FindById<CMyBt>(&box, CMyTipDlg::kIdFirst)->geometry();
        // A question moves the first button left to 382, so that it ends 10 pixels before the
        // second button at 476; a notice keeps it at 469.
        EXPECT_EQ(first,
                  form == CMyTipDlg::kQuestion ? QRect(382, 222, 84, 44) : QRect(469, 222, 84, 44));
        EXPECT_EQ(FindById<CMyBt>(&box, CMyTipDlg::kIdSecond)->geometry(), QRect(476, 222, 84, 44));
        EXPECT_NE(FindById<CMyBt>(&box, CMyTipDlg::kIdThird), nullptr);
    }
}

// The shortest run of 'x' whose width passes the limit in the first font but not the second.
QString TextBetween(const QFont& wide, const QFont& narrow, int limit) {
    // Tries lengths 1 to 399 and returns an empty string if none fits between the two fonts, which
    // the test asserts against.
    for (int n = 1; n < 400; ++n) {
        const QString text(n, QLatin1Char('x'));
        if (QFontMetrics(wide).horizontalAdvance(text) > limit &&
            QFontMetrics(narrow).horizontalAdvance(text) <= limit) {
            return text;
        }
    }
    return QString();
}

TEST(TipDlg, LongMessagesTakeTheSmallerFontAndThenWrap) {
    CMySt probe;
    // Height 20 and weight 400 in the default unit, which is pixels; the label is 440 pixels wide.
    probe.SetFont(g_FontFace, 20, 400);
    const QFont at20 = probe.Font();
    probe.SetFont(g_FontFace, 19, 400);
    const QFont at19 = probe.Font();
    const QString fitsAt19 = TextBetween(at20, at19, 440);
    ASSERT_FALSE(fitsAt19.isEmpty());

    struct Case {
        QString text;
        int fontHeight;
        bool wraps;
    };
    const QString sentence =
        QStringLiteral("The set temperature is outside the range of the model. ");
    // "Saved." fits at 20; fitsAt19 is too wide at 20 but fits at 19; the doubled English sentence
    // and the Chinese sentence need 19 and wrapping, which shows as kTextEditControl in the
    // effective format.
    for (const Case& c :
         {Case{QStringLiteral("Saved."), 20, false}, Case{fitsAt19, 19, false},
          Case{sentence + sentence, 19, true},
          Case{QStringLiteral("设定温度超出了当前型号允许的范围，请检查后重新输入设定值。"), 19,
               true}}) {
        CMyTipDlg box;
        box.SetMessage(c.text);
        box.InitDialog();
        const CMySt* label = FindById<CMySt>(&box, CMyTipDlg::kIdMessage);
        EXPECT_EQ(label->FontHeight(), c.fontHeight) << c.text.toStdString();
        EXPECT_EQ((label->EffectiveFormat() & kTextEditControl) != 0, c.wraps);
        EXPECT_EQ(box.height(), 300);
        const QSize needed =
            MeasureFormattedText(label->Font(), label->width(), c.text, label->EffectiveFormat());
        // Whatever choice was made, the measured text must fit inside the label and the box keeps
        // its height of 300.
        EXPECT_LE(needed.height(), label->height());
        EXPECT_LE(needed.width(), label->width());
    }
}

TEST(TipDlg, AMessageTooLongForTheLabelMakesTheBoxTaller) {
    QString text;
    // Twelve sentences cannot fit in the label at 300 pixels even wrapped, so the box must grow.
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Speed outside 100..1500 rpm. ");
    CMyTipDlg box;
    box.SetMessage(text);
    box.SetForm(CMyTipDlg::kQuestion);
    box.InitDialog();
    const CMySt* label = FindById<CMySt>(&box, CMyTipDlg::kIdMessage);
    const QSize needed =
        MeasureFormattedText(label->Font(), label->width(), text, label->EffectiveFormat());
    EXPECT_GT(box.height(), 300);
    EXPECT_GE(label->height(), needed.height());
    const QRect first = FindById<CMyBt>(&box, CMyTipDlg::kIdFirst)->geometry();
    // The buttons move down with the growth: below the label and still inside the box.
    EXPECT_GE(first.top(), label->geometry().bottom());
    EXPECT_LE(first.bottom(), box.height());
}

TEST(TipDlg, TheBorderIsAtLeastTwoPixelsWide) {
    // At half scale the 600x300 box is laid out at 300x150, which the grab checks.
    CScaleScope scale(0.5, 0.5);
    CMyTipDlg box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QImage image = Grab(box);
    ASSERT_EQ(image.size(), QSize(300, 150));
    const int middle = image.height() / 2;
    // Columns 0 and 1 at mid height must both have the border colour and column 2 the white
    // inside, so the border stays two pixels wide even at half scale.
    EXPECT_TRUE(Near(image.pixel(0, middle), qRgb(0x5F, 0x6F, 0x7F), 12));
    EXPECT_TRUE(Near(image.pixel(1, middle), qRgb(0x5F, 0x6F, 0x7F), 12));
    EXPECT_TRUE(Near(image.pixel(2, middle), qRgb(255, 255, 255), 12));
}

TEST(TipDlg, DraggedByItsTopBandOnly) {
    CMyTipDlg box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();
    // A press at y = 20 lies in the drag band, so moving by (40, 30) moves the box by the same
    // amount.
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(300, 20));
    QTest::mouseMove(&box, QPoint(340, 50));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(340, 50));
    EXPECT_EQ(box.pos(), start + QPoint(40, 30));

    const QPoint moved = box.pos();
    // A press at y = 80 is below the band, and the same drag leaves the box where it is.
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(300, 80));
    QTest::mouseMove(&box, QPoint(340, 120));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(340, 120));
    EXPECT_EQ(box.pos(), moved);
}

}  // namespace
}  // namespace quorvel
