/*
 * Walks the numeric entries of a proc-style folder and compares the first line of each entry's
 * comm file with the name, stopping at the first exact match.
 */
#include "platform/running_process.h"

#include <dirent.h>

#include <cctype>
#include <fstream>
#include <memory>

namespace quorvel {

namespace {

bool IsPidName(const char* name) {
    // An empty name is not a process id.
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name)
        if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
    return true;
}

}  // namespace

bool IsProcessRunning(std::string_view name, const std::string& procRoot) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(procRoot.c_str()), closedir);
    if (!dir) return false;
    while (const dirent* entry = readdir(dir.get())) {
        if (!IsPidName(entry->d_name)) continue;
        std::ifstream comm(procRoot + "/" + entry->d_name + "/comm");
        std::string command;
        // A process that exits before its comm file is opened gives no line and is skipped. The
        // comparison is exact.
        if (std::getline(comm, command) && command == name) return true;
    }
    return false;
}

}  // namespace quorvel
