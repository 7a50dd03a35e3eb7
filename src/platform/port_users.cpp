#include "platform/port_users.h"

#include <dirent.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace quorvel {

namespace {

bool IsNumber(const char* text) {
    if (*text == '\0') return false;
    for (; *text != '\0'; ++text) {
        if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    }
    return true;
}

bool ProcessHasOpen(const std::string& fdDir, const std::string& target) {
    DIR* dir = opendir(fdDir.c_str());
    if (dir == nullptr) return false;  // not ours to look at
    bool found = false;
    char link[PATH_MAX];
    while (const dirent* entry = readdir(dir)) {
        if (!IsNumber(entry->d_name)) continue;
        const std::string fd = fdDir + "/" + entry->d_name;
        const ssize_t len = readlink(fd.c_str(), link, sizeof link - 1);
        if (len > 0 && target.compare(0, std::string::npos, link, static_cast<size_t>(len)) == 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool OpenInAnotherProcess(const std::string& target) {
    const std::string self = std::to_string(getpid());
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(proc)) {
        if (!IsNumber(entry->d_name) || self == entry->d_name) continue;
        if (ProcessHasOpen(std::string("/proc/") + entry->d_name + "/fd", target)) {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

// Lock files of the UUCP convention name the owner's process id in their text.
bool LockedByLiveProcess(const std::string& target) {
    const std::string base = target.substr(target.rfind('/') + 1);
    for (const char* dir : {"/var/lock/", "/run/lock/"}) {
        std::ifstream lock(dir + std::string("LCK..") + base);
        long pid = 0;
        if (!(lock >> pid) || pid <= 0 || pid == getpid()) continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) return true;
    }
    return false;
}

}  // namespace

bool IsHeldByAnotherProcess(const std::string& devicePath) {
    char resolved[PATH_MAX];
    if (realpath(devicePath.c_str(), resolved) == nullptr) return false;
    const std::string target = resolved;
    // A pseudo-terminal has no hardware behind it: its other end is the instrument (a
    // simulator), which may well keep this end open too. Only a lock file counts there.
    const bool pseudoTerminal = target.rfind("/dev/pts/", 0) == 0;
    return LockedByLiveProcess(target) || (!pseudoTerminal && OpenInAnotherProcess(target));
}

}  // namespace quorvel
