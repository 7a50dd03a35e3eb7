#pragma once

#include <QObject>
#include <functional>

#include "engine/control/owner_thread.h"

namespace quorvel {

// The window thread as the owner of controllers: a task posted from any thread runs in
// the window thread's event loop, in order with the other posted events. Tasks still
// queued when this object goes are dropped.
class CWindowThread final : public QObject, public COwnerThread {
public:
    CWindowThread() = default;

    void Post(std::function<void()> task) override;

protected:
    bool event(QEvent* event) override;
};

}  // namespace quorvel
