#pragma once

#include <string>

namespace quorvel {

// Whether another process has the device open, or holds a UUCP lock file for it. Such a
// port belongs to someone else and is left alone.
bool IsHeldByAnotherProcess(const std::string& devicePath);

}  // namespace quorvel
