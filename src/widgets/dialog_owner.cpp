/*
 * Holds the chosen owner in a QPointer, so an owner that was destroyed reads as null and
 * DialogOwner falls back to the active window.
 */
#include "widgets/dialog_owner.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace quorvel {

namespace {

QPointer<QWidget>& OwnerSetting() {
    static QPointer<QWidget> owner;
    return owner;
}

}  // namespace

void SetDialogOwner(QWidget* window) {
    OwnerSetting() = window;
}

QWidget* DialogOwner() {
    QWidget* owner = OwnerSetting();
    return owner != nullptr ? owner : QApplication::activeWindow();
}

}  // namespace quorvel
