#pragma once

#include <string>

namespace quorvel {

// Opens a folder in the desktop's file manager; false when nothing could open it.
bool OpenFolder(const std::string& folder);

}  // namespace quorvel
