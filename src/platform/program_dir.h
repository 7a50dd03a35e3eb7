#pragma once

#include <string>

namespace quorvel {

// Folder of the running program file, with a trailing '/'. FilePlaces (file_places.h)
// says which files live there.
std::string ProgramDir();

bool IsDirectory(const std::string& path);
// Creates the folder, and any missing parent (private to the user), if it is missing;
// true when it exists afterwards.
bool EnsureDirectory(const std::string& path);

}  // namespace quorvel
