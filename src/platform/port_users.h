#pragma once

#include <string>

namespace quorvel {

// Whether another process has the device open, or holds a UUCP lock file for it. Such a
// port belongs to someone else and is left alone. On a pseudo-terminal only the lock file
// counts: the process at its other end is the instrument.
bool IsHeldByAnotherProcess(const std::string& devicePath);

}  // namespace quorvel
