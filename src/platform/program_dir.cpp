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

bool EnsureDirectory(const std::string& path) {
    if (IsDirectory(path)) return true;
    return mkdir(path.c_str(), 0775) == 0 || IsDirectory(path);
}

}  // namespace quorvel
