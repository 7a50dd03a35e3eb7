/*
 * Drives the drop-down controls through real mouse, wheel and key events and checks the results.
 * Each test uses a fixture owner widget that collects the messages the controls post. The list is
 * placed under the field or cut to fit the screen, and the keyboard follows Qt's combo box.
 * In-place editors and Enter handling are covered, as are the painted arrow and choosing an item
 * by program. The field and its pop-up talk through posted events, so tests call Settle before
 * reading the owner's messages or the pop-up's visibility.
 */
#include "widgets/my_drop_ed.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include "widget_test_support.h"
#include "widgets/control_messages.h"

namespace quorvel {
namespace {

using test::CMessage;

// Three rows; the geometry checks below give each row 40 px of height.
const QStringList kModels = {QStringLiteral("Lumo-1"), QStringLiteral("Lumo-2"),
                             QStringLiteral("Lumo-3")};

class DropDownTest : public test::COwnerTest {
protected:
    // Lets the field and its pop-up exchange their messages, then the owner see its own.
    void Settle() {
        // Three rounds are needed: a message posted while handling one round is only delivered in
        // the next, so field, pop-up and owner each get a turn.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }

    // A press at a point of the screen, delivered to the open pop-up.
    void PressAt(CMySelWnd& popup, QPoint global) {
        // The pop-up takes the press, so a global point such as one on the field is first mapped
        // into the pop-up's own coordinates.
        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.mapFromGlobal(global));
        Settle();
    }
};

TEST_F(DropDownTest, AChosenRowBecomesTheFieldsTextAndIsReported) {
    CMyCb selector(&owner, 2259);
    selector.SetItems(kModels);
    selector.SetDropDownOnly(true);
    selector.SetSwitches({.notifySet = true, .notifyId = 1});
    Show(selector, QRect(20, 20, 200, 36));
    QTest::mouseClick(&selector, Qt::LeftButton, {}, QPoint(50, 18));
    CMySelWnd& popup = selector.Popup();
    ASSERT_TRUE(popup.isVisible());
    // The list opens right under the 36 px field and matches its 200 px width. Its height is 3
    // rows × 40 + 2 = 122.
    EXPECT_EQ(popup.geometry(), QRect(selector.mapToGlobal(QPoint(0, 36)), QSize(200, 3 * 40 + 2)));

    // y = 1 + 40 + 20 = 61 is the middle of the second row, index 1, past a 1 px top edge and the
    // first 40 px row.
    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(100, 1 + 40 + 20));
    Settle();
    EXPECT_EQ(selector.FieldText(), QStringLiteral("Lumo-2"));
    EXPECT_EQ(selector.SelectedIndex(), 1);
    EXPECT_FALSE(popup.isVisible());
    // The second field of the message is the notifyId set by SetSwitches, here 1.
    EXPECT_EQ(owner.Received(kMsgTextSet), (std::vector<CMessage>{{kMsgTextSet, 1, 0}}));

    // A click on the field while the list is open only closes it.
    QTest::mouseClick(&selector, Qt::LeftButton, {}, QPoint(50, 18));
    ASSERT_TRUE(popup.isVisible());
    // The press lands on the field's place while the pop-up has the mouse; it only closes the list
    // and does not reopen it.
    PressAt(popup, selector.mapToGlobal(QPoint(50, 18)));
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(DropDownTest, AListNearTheScreenBottomIsCutAboveItNotMovedUp) {
    CMyCb selector(&owner, 1);
    selector.SetItems(kModels + kModels);
    selector.SetDropDownOnly(true);
    Show(selector, QRect(20, 20, 200, 36));
    const QRect screen = owner.screen()->geometry();
    const int screenBottom = screen.y() + screen.height();
    // Within the owner the field ends at 20 + 36 = 56 px, so moving the owner to screenBottom −
    // 116 leaves the field's bottom 60 px above the screen bottom.
    owner.move(owner.x(), screenBottom - 60 - 56);  // the field ends about 60 px above it
    const QPoint below = selector.mapToGlobal(QPoint(0, 36));
    const int room = screenBottom - below.y();
    // Six rows need 240 px, so the list cannot fit and must be shortened rather than moved above
    // the field.
    ASSERT_LT(room, 6 * 40);
    selector.ToggleDropDown();
    // The list keeps its place below the field and its height is the room left minus a 5 px
    // margin.
    EXPECT_EQ(selector.Popup().geometry(), QRect(below, QSize(200, room - 5)));
    EXPECT_TRUE(selector.Popup().HasScrollBar());

    // Four touchpad steps of a quarter notch scroll the rows by one notch.
    for (int i = 0; i < 4; ++i) {
        // Checked before each event: after three −30 steps the offset is still 0, so part-notches
        // are added up rather than scrolled one by one.
        EXPECT_EQ(selector.Popup().ScrollOffset(), 0);
        QWheelEvent wheel(QPointF(50, 20), selector.Popup().mapToGlobal(QPointF(50, 20)), QPoint(),
                          QPoint(0, -30), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&selector.Popup(), &wheel);
    }
    // The fourth step makes −120, one full notch, and only then do the rows move, by 56 px.
    EXPECT_EQ(selector.Popup().ScrollOffset(), 56);
}

TEST_F(DropDownTest, AClickElsewhereEndsAnInPlaceEditOnceAndAClickOnTheFieldDoesNot) {
    CMyInputCb editor(&owner, 10001);
    editor.SetItems(kModels);
    editor.SetSwitches({.readOnly = true, .inPlace = true, .endId = 2});
    Show(editor, QRect(20, 20, 200, 36));
    editor.setFocus();
    editor.ToggleDropDown();
    // A press on the editor's own place, even with the list open, neither hides the editor nor
    // ends the edit.
    PressAt(editor.Popup(), editor.mapToGlobal(QPoint(30, 10)));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(owner.Received(kMsgEditEnded).empty());

    editor.ToggleDropDown();
    // A press elsewhere in the owner closes the list, hides the in-place editor, and posts
    // kMsgEditEnded once with the endId of 2.
    PressAt(editor.Popup(), owner.mapToGlobal(QPoint(390, 290)));
    EXPECT_FALSE(editor.Popup().isVisible());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(owner.Received(kMsgEditEnded), (std::vector<CMessage>{{kMsgEditEnded, 2, 0}}));
}

TEST_F(DropDownTest, TheListEditorOpensOnItsCurrentText) {
    CMyInputCb editor(&owner, 10001);
    editor.SetItems(kModels);
    editor.SetText(QStringLiteral("Lumo-3"));
    Show(editor, QRect(20, 20, 200, 36));
    editor.ToggleDropDown();
    // The editor's text "Lumo-3" is matched to the list, so the list opens with row 2 selected.
    EXPECT_EQ(editor.Popup().SelectedRow(), 2);
}

TEST_F(DropDownTest, EnterEndsEditingInTheListEditorButNotInASelector) {
    CMyCb selector(&owner, 1);
    CMyInputCb editor(&owner, 2);
    // Show uses each field's own position, so the editor sits at (20, 100), below the selector.
    editor.move(20, 100);
    for (CMyDropEd* field :
         {static_cast<CMyDropEd*>(&selector), static_cast<CMyDropEd*>(&editor)}) {
        field->SetSwitches({.endOnEnter = true});
        Show(*field, QRect(field->pos(), QSize(200, 36)));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
        // The owner's count adds up across the loop, so the selector must run first: 0 after it,
        // then 1 after the editor's Enter.
        EXPECT_EQ(owner.Received(kMsgEnterPressed).size(), field == &editor ? 1u : 0u);
    }
}

// The keys of a selector, as Qt's combo box has them, delivered as real key events.
TEST_F(DropDownTest, ASelectorIsUsedFromTheKeyboard) {
    const QStringList items = {QStringLiteral("Lumo-1"), QStringLiteral("Lumo-2"),
                               QStringLiteral("Torva-1"), QStringLiteral("Torva-2"),
                               QStringLiteral("Lumo-3")};
    CMyCb selector(&owner, 2259);
    selector.SetItems(items);
    selector.SetDropDownOnly(true);
    selector.SetSwitches({.readOnly = true, .notifySet = true, .notifyId = 1});
    Show(selector, QRect(20, 20, 200, 36));
    selector.setFocus(Qt::TabFocusReason);
    CMySelWnd& popup = selector.Popup();
    const auto chosen = [&] { return selector.SelectedIndex(); };

    // The list closed: the arrows, Home, End and a first letter choose at once.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    };
    // The selector starts with nothing chosen, so the first Down picks row 0. T jumps to Torva-1
    // (2), and T again to the next T item, Torva-2 (3). L then finds Lumo-3 (4). Down at the last
    // row and Up at the first change nothing.
    const Step closed[] = {{Qt::Key_Down, {}, 0},   {Qt::Key_Down, {}, 1}, {Qt::Key_End, {}, 4},
                           {Qt::Key_Up, {}, 3},     {Qt::Key_Home, {}, 0}, {Qt::Key_T, {}, 2},
                           {Qt::Key_T, {}, 3},      {Qt::Key_L, {}, 4},    {Qt::Key_Down, {}, 4},
                           {Qt::Key_PageUp, {}, 0}, {Qt::Key_Up, {}, 0}};
    for (const Step& step : closed) {
        QTest::keyClick(&selector, step.key, step.modifiers);
        EXPECT_EQ(chosen(), step.row) << QKeySequence(step.key).toString().toStdString();
        EXPECT_FALSE(popup.isVisible());
    }
    Settle();
    // Of the eleven keys, nine change the choice: −1→0, 0→1, 1→4, 4→3, 3→0, 0→2, 2→3, 3→4 and 4→0.
    // The Down at row 4 and the last Up send nothing.
    EXPECT_EQ(owner.Received(kMsgTextSet).size(), 9u) << "each change of choice is reported";

    // Alt+Down, F4 and Space open the list; in it the keys move, Enter chooses, Escape
    // closes without choosing.
    for (const auto& [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_F4, {}}, {Qt::Key_Space, {}}}) {
        QTest::keyClick(&selector, key, modifiers);
        ASSERT_TRUE(popup.isVisible());
        EXPECT_EQ(popup.HoverRow(), chosen()) << "the keys start from the row chosen";
        QTest::keyClick(&popup, Qt::Key_Down);
        QTest::keyClick(&popup, Qt::Key_Escape);
        Settle();
        EXPECT_FALSE(popup.isVisible());
        // Escape throws away the moved hover row, so the choice stays at row 0, set by PageUp
        // above.
        EXPECT_EQ(chosen(), 0);
        EXPECT_TRUE(selector.hasFocus()) << "closing keeps the focus on the field";
    }
    QTest::keyClick(&selector, Qt::Key_F4);
    QTest::keyClick(&popup, Qt::Key_End);
    EXPECT_EQ(popup.HoverRow(), 4);
    QTest::keyClick(&popup, Qt::Key_Up);
    QTest::keyClick(&popup, Qt::Key_T);
    // From row 3, T searches forward and wraps past the end: 4 (Lumo-3), 0, 1, then 2 (Torva-1).
    EXPECT_EQ(popup.HoverRow(), 2) << "the next item starting with T, round the end";
    QTest::keyClick(&popup, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(selector.FieldText(), QStringLiteral("Torva-1"));
    EXPECT_EQ(owner.Received(kMsgTextSet).back(), (CMessage{kMsgTextSet, 1, 0}));
}

// The arrow says "this opens a list" in every state the field can be in.
TEST_F(DropDownTest, ASelectorShowsItsArrowInEveryState) {
    CMyCb selector(&owner, 2259);
    selector.SetItems(kModels);
    selector.SetDropDownOnly(true);
    Show(selector, QRect(20, 20, 200, 40));
    // The arrow is taken to fill the rightmost 30 px of the 200 × 40 field.
    const QRect arrowBox(200 - 30, 0, 30, 40);
    const auto arrowPixels = [&](const QImage& image) {
        // Pixels that are neither the white field nor its light border.
        int dark = 0;
        // Two rows at the top and bottom and the right columns are skipped, so the border's pixels
        // are not counted. A pixel counts as dark when its grey value is below 215.
        for (int y = arrowBox.top() + 2; y < arrowBox.bottom() - 1; ++y) {
            for (int x = arrowBox.left(); x < arrowBox.right() - 1; ++x)
                dark += qGray(image.pixel(x, y)) < 215;
        }
        return dark;
    };
    const QImage normal = test::Grab(selector);
    EXPECT_GT(arrowPixels(normal), 12) << "enabled";
    QTest::mouseMove(&selector, QPoint(100, 20));
    const QImage hovered = test::Grab(selector);
    EXPECT_GT(arrowPixels(hovered), 12) << "hovered";
    EXPECT_NE(hovered, normal);
    selector.ToggleDropDown();
    const QImage open = test::Grab(selector);
    EXPECT_GT(arrowPixels(open), 12) << "open";
    // Besides the arrow-pixel count, each state is compared with the one before, so hover and open
    // must each change the picture.
    EXPECT_NE(open, hovered) << "the arrow turns up while the list is open";
    selector.ToggleDropDown();
    Settle();
    // The list is closed and its messages settled before disabling, so the grab shows the plain
    // disabled field.
    selector.setEnabled(false);
    EXPECT_GT(arrowPixels(test::Grab(selector)), 12) << "disabled";
}

TEST(DropDown, SelectingAnItemByProgram) {
    CMyCb selector;
    selector.SetItems(kModels);
    selector.SelectItem(2);
    EXPECT_EQ(selector.FieldText(), QStringLiteral("Lumo-3"));
    EXPECT_EQ(selector.SelectedIndex(), 2);
    // Index −1 clears both the choice and the field's text.
    selector.SelectItem(-1);
    EXPECT_EQ(selector.FieldText(), QString());
    EXPECT_EQ(selector.SelectedIndex(), -1);
    // An index past the three items leaves nothing chosen; only the index is checked, not the
    // text.
    selector.SelectItem(7);
    EXPECT_EQ(selector.SelectedIndex(), -1);
}

}  // namespace
}  // namespace quorvel
