#pragma once

#include <functional>

namespace quorvel {

// The thread that owns a controller (the window thread in the station, the main thread of
// the command-line tool): every task posted to it runs there, later, in the order posted.
class COwnerThread {
public:
    virtual ~COwnerThread() = default;
    // Callable from any thread; never waits for the task.
    virtual void Post(std::function<void()> task) = 0;
};

}  // namespace quorvel
