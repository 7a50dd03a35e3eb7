#pragma once

#include <QWidget>

namespace quorvel {

// Every control keeps its window id, so owners and tests find it by number.
void SetWindowId(QWidget* widget, int id);
int WindowId(const QWidget* widget);  // 0 when none was set

// The descendant of root with the given id and type, or null.
template <class T>
T* FindById(const QWidget* root, int id) {
    for (T* child : root->findChildren<T*>()) {
        if (WindowId(child) == id) return child;
    }
    return nullptr;
}

// An owner of controls: a click or a selection change arrives as a call with the id.
class CCommandTarget {
public:
    virtual ~CCommandTarget() = default;
    virtual void OnCommand(int id) = 0;
};

// Tells the control's parent, when it is a command target, that the control was used.
void NotifyCommand(QWidget* control);

// Shared set-up of an owner-drawn control: parent, id, hidden until the owner shows it.
void AttachControl(QWidget* control, QWidget* parent, int id);

}  // namespace quorvel
