/*
 * Gives the owner-drawn controls accessibility interfaces. A factory, installed once with Qt, maps
 * each control's class to a role. One interface class then answers the state, the value text and,
 * for labels that carry a number, the value interface. Widgets of any other class get no interface
 * from here.
 */
#include "widgets/control_accessible.h"

#include <QAccessibleWidget>

#include "widgets/my_bt.h"
#include "widgets/my_check_bt.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_ed.h"
#include "widgets/my_st.h"

namespace quorvel {

namespace {

class CControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    CControlAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // A label that stands for a number reads it as its value, and its changes reach
    // assistive technology as value changes.
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The value interface is offered only while the label's number is valid, so a label
        // without a number reads as plain text.
        if (type == QAccessible::ValueInterface && Number().Valid())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return Number().value; }
    // Values can only be read through this interface; a request to set one is ignored.
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override { return Number().maximum; }
    QVariant minimumValue() const override { return Number().minimum; }
    QVariant minimumStepSize() const override { return 1.0; }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto* check = dynamic_cast<const CMyCheckBt*>(widget())) {
            state.checkable = true;
            state.checked = check->Checked();
            state.readOnly = check->ReadOnly();
        } else if (const auto* field = dynamic_cast<const CMyEd*>(widget())) {
            state.readOnly = field->Switches().readOnly;
            state.passwordEdit = field->Switches().masked;
        }
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Value) return QAccessibleWidget::text(kind);
        // A field's value is its text, never a masked one; a label's value is its text.
        if (const auto* field = dynamic_cast<const CMyEd*>(widget()))
            return field->Switches().masked ? QString() : field->FieldText();
        if (const auto* label = dynamic_cast<const CMySt*>(widget())) return label->Text();
        return QAccessibleWidget::text(kind);
    }

private:
    // A widget that is not a label yields a default-constructed CNumber.
    CMySt::CNumber Number() const {
        const auto* label = dynamic_cast<const CMySt*>(widget());
        return label != nullptr ? label->Number() : CMySt::CNumber{};
    }
};

// The first matching test decides the role, so a class derived from another class in this list
// must be tested before it.
QAccessible::Role RoleOf(const QWidget* widget) {
    if (dynamic_cast<const CMyBt*>(widget) != nullptr) return QAccessible::Button;
    if (dynamic_cast<const CMyCheckBt*>(widget) != nullptr) return QAccessible::CheckBox;
    if (dynamic_cast<const CMySt*>(widget) != nullptr) return QAccessible::StaticText;
    if (dynamic_cast<const CMyDropEd*>(widget) != nullptr) return QAccessible::ComboBox;
    if (dynamic_cast<const CMyEd*>(widget) != nullptr) return QAccessible::EditableText;
    return QAccessible::NoRole;
}

QAccessibleInterface* MakeControlAccessible(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Objects that are not widgets get no interface here and are left to Qt's other factories.
    if (widget == nullptr) return nullptr;
    const QAccessible::Role role = RoleOf(widget);
    // Returning null for a widget with no known role lets Qt fall back to its other factories or
    // its default interface.
    return role == QAccessible::NoRole ? nullptr : new CControlAccessible(widget, role);
}

}  // namespace

void InstallControlAccessibility() {
    // The function-local static runs the installation only on the first call, however many
    // controls call this, and the language makes that first run thread-safe.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeControlAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace quorvel
