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

const QStringList kModels = {QStringLiteral("Lumo-1"), QStringLiteral("Lumo-2"),
                             QStringLiteral("Lumo-3")};

class DropDownTest : public test::COwnerTest {
protected:
    // Lets the field and its pop-up exchange their messages, then the owner see its own.
    void Settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }

    // A press at a point of the screen, delivered to the open pop-up.
    void PressAt(CMySelWnd& popup, QPoint global) {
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
    EXPECT_EQ(popup.geometry(), QRect(selector.mapToGlobal(QPoint(0, 36)), QSize(200, 3 * 40 + 2)));

    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(100, 1 + 40 + 20));
    Settle();
    EXPECT_EQ(selector.FieldText(), QStringLiteral("Lumo-2"));
    EXPECT_EQ(selector.SelectedIndex(), 1);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(owner.Received(kMsgTextSet), (std::vector<CMessage>{{kMsgTextSet, 1, 0}}));

    // A click on the field while the list is open only closes it.
    QTest::mouseClick(&selector, Qt::LeftButton, {}, QPoint(50, 18));
    ASSERT_TRUE(popup.isVisible());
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
    owner.move(owner.x(), screenBottom - 60 - 56);  // the field ends about 60 px above it
    const QPoint below = selector.mapToGlobal(QPoint(0, 36));
    const int room = screenBottom - below.y();
    ASSERT_LT(room, 6 * 40);
    selector.ToggleDropDown();
    EXPECT_EQ(selector.Popup().geometry(), QRect(below, QSize(200, room - 5)));
    EXPECT_TRUE(selector.Popup().HasScrollBar());

    // Four touchpad steps of a quarter notch scroll the rows by one notch.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(selector.Popup().ScrollOffset(), 0);
        QWheelEvent wheel(QPointF(50, 20), selector.Popup().mapToGlobal(QPointF(50, 20)), QPoint(),
                          QPoint(0, -30), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&selector.Popup(), &wheel);
    }
    EXPECT_EQ(selector.Popup().ScrollOffset(), 56);
}

TEST_F(DropDownTest, AClickElsewhereEndsAnInPlaceEditOnceAndAClickOnTheFieldDoesNot) {
    CMyInputCb editor(&owner, 10001);
    editor.SetItems(kModels);
    editor.SetSwitches({.readOnly = true, .inPlace = true, .endId = 2});
    Show(editor, QRect(20, 20, 200, 36));
    editor.setFocus();
    editor.ToggleDropDown();
    PressAt(editor.Popup(), editor.mapToGlobal(QPoint(30, 10)));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(owner.Received(kMsgEditEnded).empty());

    editor.ToggleDropDown();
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
    EXPECT_EQ(editor.Popup().SelectedRow(), 2);
}

TEST_F(DropDownTest, EnterEndsEditingInTheListEditorButNotInASelector) {
    CMyCb selector(&owner, 1);
    CMyInputCb editor(&owner, 2);
    editor.move(20, 100);
    for (CMyDropEd* field :
         {static_cast<CMyDropEd*>(&selector), static_cast<CMyDropEd*>(&editor)}) {
        field->SetSwitches({.endOnEnter = true});
        Show(*field, QRect(field->pos(), QSize(200, 36)));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
        EXPECT_EQ(owner.Received(kMsgEnterPressed).size(), field == &editor ? 1u : 0u);
    }
}

TEST(DropDown, SelectingAnItemByProgram) {
    CMyCb selector;
    selector.SetItems(kModels);
    selector.SelectItem(2);
    EXPECT_EQ(selector.FieldText(), QStringLiteral("Lumo-3"));
    EXPECT_EQ(selector.SelectedIndex(), 2);
    selector.SelectItem(-1);
    EXPECT_EQ(selector.FieldText(), QString());
    EXPECT_EQ(selector.SelectedIndex(), -1);
    selector.SelectItem(7);
    EXPECT_EQ(selector.SelectedIndex(), -1);
}

}  // namespace
}  // namespace quorvel
