#pragma once

#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace quorvel {

inline constexpr std::string_view kInstanceLockName = "PlexorinCell";

// Where the lock of that name lives: $XDG_RUNTIME_DIR/<name> when that folder exists
// (private to the user), else <temporary folder>/<name>-<uid>, so users sharing /tmp never
// block one another.
std::string InstanceLockPath(std::string_view name);

// Keeps a single copy of the program running: an exclusive flock on a lock file. The
// kernel releases it when the process ends in any way, so a crashed copy never blocks the
// next start.
class CInstanceLock {
public:
    explicit CInstanceLock(std::string path = InstanceLockPath(kInstanceLockName))
        : path_(std::move(path)) {}

    // false only when another process holds the lock. A lock file that cannot be opened, or
    // that belongs to another user, does not stop the start: true, without holding it.
    bool TryAcquire();
    bool IsHeld() const { return fd_.IsOpen(); }
    void Release() { fd_.Reset(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    CUniqueFd fd_;
};

}  // namespace quorvel
