#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Whether a process with this command name (as in /proc/PID/comm) runs on the machine.
// procRoot stands in for /proc in tests.
bool IsProcessRunning(std::string_view name, const std::string& procRoot = "/proc");

}  // namespace quorvel
