/*
 * Tests drive CMyEd and CMyTimeEd with real key, mouse, wheel and clipboard events on a shown
 * owner window. They then check the field's text, caret, selection and scroll offset, and the
 * messages that reach the owner. The field posts its messages through the event queue, so every
 * check on messages comes after owner.Deliver(). The fixture's Focus helper delivers and clears
 * the messages from showing and focusing, so each test starts with an empty list. A CaretIndex of
 * n means the caret sits just after character n, and -1 means it sits before the first character.
 */
#include "widgets/my_ed.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>

#include "widget_test_support.h"
#include "widgets/control_messages.h"
#include "widgets/my_time_ed.h"

namespace quorvel {
namespace {

using test::CMessage;

// Fixture built on COwnerTest, so owner is already sized and the pointer starts off screen; its
// helpers add focusing, single keys and a filter for typed-text messages.
class EdTest : public test::COwnerTest {
protected:
    // Shows the field focused, with its messages numbered 7.
    void Focus(CMyEd& field, CEdSwitches switches = {}) {
        // Overrides any notifyId the caller passed, so every message the field posts carries
        // wParam 7.
        switches.notifyId = 7;
        field.SetSwitches(switches);
        Show(field, QRect(20, 20, 200, 36));
        field.setFocus();
        // Messages posted while showing and focusing are delivered and then thrown away, so later
        // counts see only what the test itself caused.
        owner.Deliver();
        owner.messages.clear();
    }

    void Key(CMyEd& field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&field, key, modifiers);
        // Delivers after each key so that Typed() and owner.messages already include the key's
        // effect.
        owner.Deliver();
    }

    std::vector<CMessage> Typed() { return owner.Received(kMsgTextTyped); }
};

TEST_F(EdTest, TypedCharactersAreInsertedAndReported) {
    CMyEd field(&owner, 2300);
    Focus(field, {.notifyTyping = true});
    QTest::keyClicks(&field, QStringLiteral("12.5"));
    owner.Deliver();
    EXPECT_EQ(field.FieldText(), QStringLiteral("12.5"));
    // Caret index 3 is just after the fourth character, the '5'.
    EXPECT_EQ(field.CaretIndex(), 3);
    // One kMsgTextTyped with wParam 7 and lParam 0 for each of the four characters.
    EXPECT_EQ(Typed(), std::vector<CMessage>(4, CMessage{kMsgTextTyped, 7, 0}));
}

TEST_F(EdTest, ArrowsDeleteAndBackspaceWorkAroundTheCaret) {
    CMyEd field(&owner, 1);
    Focus(field, {.notifyTyping = true});
    QTest::keyClicks(&field, QStringLiteral("abc"));
    owner.Deliver();
    owner.messages.clear();
    // Caret goes from 2 to 1 to 0, and Up and Down leave it there in a one-line field.
    Key(field, Qt::Key_Left);
    Key(field, Qt::Key_Left);
    Key(field, Qt::Key_Up);
    Key(field, Qt::Key_Down);
    EXPECT_EQ(field.CaretIndex(), 0);
    // With the caret after 'a' (index 0), Delete removes the 'b' to its right and Backspace then
    // removes the 'a', leaving the caret at -1.
    Key(field, Qt::Key_Delete);
    EXPECT_EQ(field.FieldText(), QStringLiteral("ac"));
    Key(field, Qt::Key_Backspace);
    EXPECT_EQ(field.FieldText(), QStringLiteral("c"));
    // Backspace at -1 has nothing to remove, so only the Delete and the first Backspace count as
    // typing.
    Key(field, Qt::Key_Backspace);
    EXPECT_EQ(field.CaretIndex(), -1);
    EXPECT_EQ(Typed().size(), 2u) << "a key that changes nothing reports nothing";
    // Right moves the caret from -1 to 0, after 'c', so the typed 'd' lands at the end.
    Key(field, Qt::Key_Right);
    QTest::keyClicks(&field, QStringLiteral("d"));
    EXPECT_EQ(field.FieldText(), QStringLiteral("cd"));
}

TEST_F(EdTest, EnterIsReportedOnlyWhenAskedAndNeitherKeyClosesTheDialog) {
    QDialog dialog;
    // Both fields post to target rather than to the dialog; only ending asks for Enter to be
    // reported.
    CMyEd plain(&dialog, 1), ending(&dialog, 2);
    test::COwnerWindow target;
    plain.SetMessageTarget(&target);
    ending.SetMessageTarget(&target);
    ending.SetSwitches({.endOnEnter = true});
    plain.setGeometry(10, 10, 100, 30);
    ending.setGeometry(10, 50, 100, 30);
    plain.show();
    ending.show();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Each field gets Return and then Escape; a dialog would normally take these keys to accept or
    // reject.
    for (CMyEd* field : {&plain, &ending}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Escape);
    }
    target.Deliver();
    EXPECT_TRUE(dialog.isVisible());
    // Only ending reports Enter, once, with wParam 0 because no notifyId was set.
    EXPECT_EQ(target.messages, (std::vector<CMessage>{{kMsgEnterPressed, 0, 0}}));
}

TEST_F(EdTest, ClipboardCopyCutAndPaste) {
    CMyEd field(&owner, 1);
    Focus(field, {.notifyTyping = true});
    QClipboard* clipboard = QApplication::clipboard();
    // SetText is a program change, so it adds no typed message; copying adds none either.
    field.SetText(QStringLiteral("hello"));
    Key(field, Qt::Key_A, Qt::ControlModifier);
    Key(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("hello"));
    EXPECT_TRUE(Typed().empty());
    // Cut with everything selected empties the field and counts as one typed change.
    Key(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field.FieldText(), QString());
    EXPECT_EQ(Typed().size(), 1u);

    // Only the text before the line break is pasted: "12" goes in, Left moves the caret between
    // '1' and '2', and the second paste gives "1" + "12" + "2" = "1122"; the cut and two pastes
    // make 3.
    clipboard->setText(QStringLiteral("12\r\n34"));
    Key(field, Qt::Key_V, Qt::ControlModifier);
    Key(field, Qt::Key_Left);
    Key(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.FieldText(), QStringLiteral("1122"));
    EXPECT_EQ(Typed().size(), 3u);
}

TEST_F(EdTest, AMaskedFieldNeitherCopiesNorCuts) {
    CMyEd field(&owner, 1);
    Focus(field, {.masked = true});
    field.SetText(QStringLiteral("secret"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    Key(field, Qt::Key_A, Qt::ControlModifier);
    Key(field, Qt::Key_C, Qt::ControlModifier);
    Key(field, Qt::Key_X, Qt::ControlModifier);
    // Copy and cut are both refused, so the clipboard still holds "before" and the text stays.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(field.FieldText(), QStringLiteral("secret"));
}

TEST_F(EdTest, AHugeClipboardTextIsCutToTheFieldsMaximum) {
    CMyEd field(&owner, 1);
    Focus(field);
    QApplication::clipboard()->setText(QString(5'000'000, QLatin1Char('7')));
    Key(field, Qt::Key_V, Qt::ControlModifier);
    // Five million characters are cut to CFieldText::kDefaultMaxChars, not rejected.
    EXPECT_EQ(field.FieldText().size(), CFieldText::kDefaultMaxChars);
}

TEST_F(EdTest, ProgramChangesAreReportedWhenAskedChangedAndNotSilent) {
    struct Case {
        bool notifySet;
        QString text;
        bool silent;
        bool posted;
    };
    // Each case gives notifySet, the new text, the silent flag and whether a kMsgTextSet is
    // expected. It posts only in the first case: asked, text differs from "old", not silent.
    for (const Case& c : {Case{true, QStringLiteral("1.00"), false, true},
                          Case{true, QStringLiteral("old"), false, false},
                          Case{true, QStringLiteral("1.00"), true, false},
                          Case{false, QStringLiteral("1.00"), false, false}}) {
        CMyEd field(&owner, 1);
        // The first SetText runs before the switches, so it cannot post; the clear drops anything
        // it queued.
        field.SetText(QStringLiteral("old"));
        field.SetSwitches({.notifySet = c.notifySet, .notifyId = 4});
        owner.messages.clear();
        field.SetText(c.text, true, c.silent);
        owner.Deliver();
        EXPECT_EQ(owner.Received(kMsgTextSet).size(), c.posted ? 1u : 0u) << c.text.toStdString();
        if (c.posted) {
            // wParam carries the notifyId given in the switches.
            EXPECT_EQ(owner.messages[0].wParam, 4u);
        }
    }
}

// No owner and no window are needed here, since only formatting is checked; 1234.567 rounds up to
// "1234.57".
TEST(EdValue, ValuesAreShownWithTwoDecimals) {
    CMyEd field;
    for (const auto& [value, text] :
         {std::pair{3.0, "3.00"}, std::pair{-0.5, "-0.50"}, std::pair{1234.567, "1234.57"}}) {
        field.SetValue(value);
        EXPECT_EQ(field.ReadText(), QString::fromLatin1(text));
    }
}

TEST_F(EdTest, AReadOnlyFieldKeepsItsText) {
    CMyEd field(&owner, 1);
    Focus(field, {.readOnly = true, .notifyTyping = true});
    field.SetText(QStringLiteral("fixed"));
    QApplication::clipboard()->setText(QStringLiteral("new"));
    // Typing, Backspace, paste and a click each leave the text unchanged and post no typed
    // messages.
    QTest::keyClicks(&field, QStringLiteral("x"));
    Key(field, Qt::Key_Backspace);
    Key(field, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(20, 18));
    EXPECT_EQ(field.FieldText(), QStringLiteral("fixed"));
    EXPECT_TRUE(Typed().empty());
}

TEST_F(EdTest, AnInPlaceFieldEndsEditingOnceWhenItLosesTheFocus) {
    // field and other share the owner; other is shown so it can take the focus.
    CMyEd field(&owner, 10002), other(&owner, 1);
    other.setGeometry(20, 100, 100, 30);
    other.show();
    Focus(field, {.inPlace = true, .endId = 3});
    // The focus leaves field, returns and leaves again; the test expects a single kMsgEditEnded,
    // carrying endId 3, and the field hidden.
    other.setFocus();
    field.setFocus();
    other.setFocus();
    owner.Deliver();
    EXPECT_FALSE(field.isVisible());
    EXPECT_EQ(owner.Received(kMsgEditEnded), (std::vector<CMessage>{{kMsgEditEnded, 3, 0}}));
}

TEST_F(EdTest, TheMousePlacesTheCaretSelectsAndScrolls) {
    CMyEd field(&owner, 1);
    Focus(field, {.masked = true});  // every character 9 pixels wide
    field.SetText(QStringLiteral("1234"));
    const int inset = field.Look().insetLeft;
    // x = inset + 20 lies in the third character (pixels 18 to 27), nearer its left edge, so the
    // caret goes to the boundary after "12", index 1.
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(inset + 9 * 2 + 2, 18));
    EXPECT_EQ(field.CaretIndex(), 1);
    // Dragging from the boundary after '1' (9) to the one after '3' (27) selects "23".
    QTest::mousePress(&field, Qt::LeftButton, {}, QPoint(inset + 9, 18));
    QTest::mouseMove(&field, QPoint(inset + 27, 18));
    QTest::mouseRelease(&field, Qt::LeftButton, {}, QPoint(inset + 27, 18));
    EXPECT_EQ(field.SelectedText(), QStringLiteral("23"));

    // 60 characters of 9 pixels: the caret at the end scrolls the text to its end, and a
    // notch away from the operator scrolls 20 pixels back toward the start.
    field.SetText(QString(60, QLatin1Char('8')));
    // The field is 200 pixels wide, as Focus shows it, so the offset that shows the end is the 540
    // pixels of text minus the room between the two insets.
    const int end = 60 * 9 - (field.width() - inset - field.Look().insetRight);
    EXPECT_EQ(field.ScrollOffset(), end);
    const auto turn = [&field](int angle) {
        // Builds a vertical wheel event with angle delta angle and sends it straight to the field.
        QWheelEvent wheel(QPointF(50, 18), field.mapToGlobal(QPointF(50, 18)), QPoint(),
                          QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&field, &wheel);
    };
    turn(120);
    EXPECT_EQ(field.ScrollOffset(), end - 20);
    // A touchpad's small steps scroll once they make a whole notch.
    for (int i = 0; i < 7; ++i)
        turn(15);
    // Seven steps of 15 make 105, short of a 120 notch, so nothing moves; the eighth reaches 120
    // and scrolls 20 more pixels.
    EXPECT_EQ(field.ScrollOffset(), end - 20);
    turn(15);
    EXPECT_EQ(field.ScrollOffset(), end - 40);
}

TEST_F(EdTest, ATimeFieldTakesSixCharactersAndReadsBackAsATime) {
    CMyTimeEd field(&owner, 10003);
    Focus(field, {.notifyTyping = true});
    // The seventh digit is refused, so six typed messages are posted, and ReadText puts colons
    // between the digit pairs.
    QTest::keyClicks(&field, QStringLiteral("1234567"));
    owner.Deliver();
    EXPECT_EQ(field.FieldText(), QStringLiteral("123456"));
    EXPECT_EQ(field.ReadText(), QStringLiteral("12:34:56"));
    EXPECT_EQ(Typed().size(), 6u);

    field.SetText(QStringLiteral("01:30:00"));
    EXPECT_EQ(field.ReadText(), QStringLiteral("01:30:00")) << "a shown time edits unchanged";
    field.SetText(QStringLiteral("1:3"));
    // Text that is not six digits or a shown time reads back in a different form from what was
    // set.
    EXPECT_EQ(field.ReadText(), QStringLiteral("1::30:00")) << "any other text is not a time";
}

TEST_F(EdTest, DisplayStateFollowsFocusAndEnabling) {
    CMyEd field(&owner, 1);
    Focus(field);
    // Focus leaves the field focused and enabled; disabling it switches the state even though it
    // keeps the focus.
    EXPECT_EQ(field.DisplayState(), CMyEd::kFocused);
    field.setEnabled(false);
    EXPECT_EQ(field.DisplayState(), CMyEd::kDisabled);
}

}  // namespace
}  // namespace quorvel
