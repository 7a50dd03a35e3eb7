#include "language/table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quorvel {

namespace {

class CFileHandle {
public:
    explicit CFileHandle(int fd) : fd_(fd) {}
    ~CFileHandle() {
        if (fd_ >= 0) close(fd_);
    }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool ReadTableFile(const std::string& path, std::size_t maxBytes, std::string* data) {
    // Non-blocking, so naming a pipe with no writer can't hang the open.
    const CFileHandle file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) return false;
    struct stat info {};
    if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return false;
    // The file may grow while it is read: read one byte past the limit to notice.
    std::string buffer(maxBytes + 1, '\0');
    std::size_t total = 0;
    while (total < buffer.size()) {
        const ssize_t got = read(file.Get(), buffer.data() + total, buffer.size() - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    if (total > maxBytes) return false;
    buffer.resize(total);
    *data = std::move(buffer);
    return true;
}

}  // namespace quorvel
