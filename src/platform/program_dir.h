#pragma once

#include <string>

namespace quorvel {

// Folder of the running program file, with a trailing '/'. The station keeps its
// settings, logs, pictures and text table beside itself.
std::string ProgramDir();

bool IsDirectory(const std::string& path);
// Creates the folder if it is missing; true when it exists afterwards.
bool EnsureDirectory(const std::string& path);

}  // namespace quorvel
