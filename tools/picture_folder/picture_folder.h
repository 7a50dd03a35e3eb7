#pragma once

namespace quorvel::tools {

inline constexpr int kFolderReady = -1;

// The output folder a picture tool was given, made when missing. A name that starts with
// '-' is an option, never a folder: "--help" or "-h" prints usage and makes nothing, any
// other is refused. kFolderReady when the folder is there, otherwise the exit code.
int PreparePictureFolder(const char* name, const char* usage);

}  // namespace quorvel::tools
