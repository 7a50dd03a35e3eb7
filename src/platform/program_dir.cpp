#include "platform/program_dir.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

std::string ProgramDir() {
    char path[PATH_MAX];
    const ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    if (len <= 0) return "./";
    const std::string exe(path, static_cast<size_t>(len));
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool MakeFolder(const std::string& path, mode_t mode) {
    if (IsDirectory(path)) return true;
    const auto end = path.find_last_not_of('/');
    if (end == std::string::npos) return false;  // the root, and it is no folder
    const auto slash = path.rfind('/', end);
    // Missing parents are private to the user, as the XDG base folders ask.
    if (slash != std::string::npos && slash > 0 && !MakeFolder(path.substr(0, slash), 0700))
        return false;
    return mkdir(path.c_str(), mode) == 0 || IsDirectory(path);
}

}  // namespace

bool EnsureDirectory(const std::string& path) {
    return MakeFolder(path, 0775);
}

}  // namespace quorvel
