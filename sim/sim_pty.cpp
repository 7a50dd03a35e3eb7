/*
 * Opens a nonblocking pseudo-terminal master and, when a link path is given, a symbolic link to
 * its slave name. Open first calls Close, so reopening re-creates the port at the same path.
 */
#include "sim_pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

namespace quorvel::sim {

int CSimPty::Open(const std::string& linkPath) {
    Close();
    // O_NOCTTY stops the master becoming a controlling terminal, and O_CLOEXEC keeps it out of
    // started programs.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) return errno;
    char name[128];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
        ptsname_r(master_, name, sizeof name) != 0) {
        const int error = errno;
        Close();
        return error;
    }
    if (!linkPath.empty()) {
        // Removes a leftover link from an earlier run, without which symlink would fail.
        unlink(linkPath.c_str());
        if (symlink(name, linkPath.c_str()) != 0) {
            const int error = errno;
            Close();
            return error;
        }
        linkPath_ = linkPath;
    }
    return 0;
}

void CSimPty::Close() {
    if (!linkPath_.empty()) unlink(linkPath_.c_str());
    linkPath_.clear();
    if (master_ >= 0) close(master_);
    master_ = -1;
}

}  // namespace quorvel::sim
