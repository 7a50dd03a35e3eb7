#pragma once

#include <QGuiApplication>

namespace quorvel {

// The busy cursor for exactly as long as the window thread waits (a stop taking the
// channel's lock, a worker being joined).
class CBusyCursor {
public:
    CBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;
};

}  // namespace quorvel
