/*
 * Places the single-instance lock file and takes an exclusive, non-blocking flock on it. The
 * descriptor stays in fd_ for as long as the lock is kept.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/program_dir.h"

namespace quorvel {

namespace {

std::string NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::string InstanceLockPath(std::string_view name) {
    const std::string runtime = NonEmptyEnv("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsDirectory(runtime)) return runtime + "/" + std::string(name);
    std::string temp = NonEmptyEnv("TMPDIR");
    if (temp.empty() || !IsDirectory(temp)) temp = "/tmp";
    // For example "/tmp/PlexorinCell-1000" for effective user 1000 when neither variable names an
    // existing folder.
    return temp + "/" + std::string(name) + "-" + std::to_string(geteuid());
}

bool CInstanceLock::TryAcquire() {
    if (IsHeld()) return true;
    // O_NOFOLLOW: a link planted under our name cannot point the lock elsewhere.
    CUniqueFd fd(open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
    if (!fd.IsOpen()) return true;
    struct stat st {};
    // A file that is not regular or not owned by this user is left alone, and the start goes on
    // unlocked.
    if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) return true;
    for (;;) {
        if (flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        // Only EWOULDBLOCK, meaning another holder, refuses the start; any other flock error lets
        // it go on unlocked.
        return errno != EWOULDBLOCK;
    }
    fd_ = std::move(fd);
    return true;
}

}  // namespace quorvel
