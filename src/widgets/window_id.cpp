/*
 * Keeps a control's number both as a dynamic property and as its object name, reads it back, and
 * passes the control's use on to its parent when that parent is a command target.
 */
#include "widgets/window_id.h"

#include <QVariant>

namespace quorvel {

namespace {
constexpr char kIdProperty[] = "windowId";
}

void SetWindowId(QWidget* widget, int id) {
    widget->setProperty(kIdProperty, id);
    // UI automation finds a control by its object name.
    widget->setObjectName(QString::number(id));
}

int WindowId(const QWidget* widget) {
    return widget->property(kIdProperty).toInt();
}

void NotifyCommand(QWidget* control) {
    if (auto* owner = dynamic_cast<CCommandTarget*>(control->parentWidget())) {
        owner->OnCommand(WindowId(control));
    }
}

void AttachControl(QWidget* control, QWidget* parent, int id) {
    control->setParent(parent);
    SetWindowId(control, id);
    control->hide();
}

}  // namespace quorvel
