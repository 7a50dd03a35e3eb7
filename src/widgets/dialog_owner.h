#pragma once

class QWidget;

namespace quorvel {

// The window over which message boxes and file dialogs open: the application's main
// window once it is set (and alive), else the active window.
void SetDialogOwner(QWidget* window);
QWidget* DialogOwner();

}  // namespace quorvel
