#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// File settings of one kind of program file.
struct CFileInfo {
    int32_t FileMagic = 0;    // written first in every file of the kind
    int32_t FileVersion = 1;  // written; also the newest version the reader accepts
    std::string ProcFolder;   // word of the open dialog's filter
    std::string ProcExt;      // extension with its dot
    std::string ProcBase;     // default base name
    std::string ProcFile;     // default file name: ProcBase + ProcExt
};

}  // namespace quorvel
