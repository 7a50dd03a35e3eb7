/*
 * Checks that each custom control reports a Qt accessibility role and name, and the states of
 * check buttons and fields. It queries the interface Qt builds for each widget. Every control is
 * set up with its text or mode first, then compared in one table-driven loop. A second test turns
 * on the check and masking switches and reads the changed state flags back.
 */
#include "widgets/control_accessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <memory>

#include "widget_test_support.h"
#include "widgets/my_bt.h"
#include "widgets/my_check_bt.h"
#include "widgets/my_dlg_size_bt.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_ed.h"
#include "widgets/my_run_stop_bt.h"
#include "widgets/my_st.h"

namespace quorvel {
namespace {

// Returns the interface Qt's accessibility layer builds for the widget; the tests treat nullptr as
// a failure.
QAccessibleInterface* Accessible(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget);
}

TEST(ControlAccessibility, EveryControlSaysWhatItIsAndWhatItIsCalled) {
    CMyBt button;
    button.SetText(QStringLiteral("Export data"));
    CMyRunStopBt runStop;
    runStop.SetCaptions(QStringLiteral("Start"), QStringLiteral("Stop"));
    // With mode 2 the button's accessible name is the second caption, "Stop", not the first.
    runStop.SetMode(2);
    // These caption buttons have no text; their names, "close" and "minimise", come from the kind
    // given to the constructor.
    CMyDlgSizeBt close(nullptr, 0, CMyDlgSizeBt::kClose);
    CMyDlgSizeBt minimise(nullptr, 0, CMyDlgSizeBt::kMinimize);
    CMyCheckBt check;
    check.SetText(QStringLiteral("Record"));
    CMySt label;
    label.SetText(QStringLiteral("1198 rpm"));
    CMyEd field;
    field.SetText(QStringLiteral("1200"));
    CMyCb selector;
    struct Case {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    };
    // The editable field and the selector expect an empty Name; the field's typed text is reported
    // as its Value, checked after the loop.
    for (const Case& c :
         {Case{&button, QAccessible::Button, "Export data"},
          Case{&runStop, QAccessible::Button, "Stop"}, Case{&close, QAccessible::Button, "close"},
          Case{&minimise, QAccessible::Button, "minimise"},
          Case{&check, QAccessible::CheckBox, "Record"},
          Case{&label, QAccessible::StaticText, "1198 rpm"},
          Case{&field, QAccessible::EditableText, ""},
          Case{&selector, QAccessible::ComboBox, ""}}) {
        QAccessibleInterface* accessible = Accessible(*c.control);
        // ASSERT ends the whole test on a missing interface, since the next lines would
        // dereference it.
        ASSERT_NE(accessible, nullptr) << c.name;
        EXPECT_EQ(accessible->role(), c.role) << c.name;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    EXPECT_EQ(Accessible(field)->text(QAccessible::Value), QStringLiteral("1200"));
}

TEST(ControlAccessibility, StatesOfCheckButtonsAndFields) {
    CMyCheckBt check;
    EXPECT_TRUE(Accessible(check)->state().checkable);
    EXPECT_FALSE(Accessible(check)->state().checked);
    check.SetChecked(true);
    EXPECT_TRUE(Accessible(check)->state().checked);

    CMyEd password;
    // A masked field must report passwordEdit, and its Value must stay empty even though it holds
    // text.
    password.SetSwitches({.readOnly = true, .masked = true});
    password.SetText(QStringLiteral("secret"));
    EXPECT_TRUE(Accessible(password)->state().passwordEdit);
    EXPECT_TRUE(Accessible(password)->state().readOnly);
    EXPECT_TRUE(Accessible(password)->text(QAccessible::Value).isEmpty()) << "never the secret";
}

}  // namespace
}  // namespace quorvel
