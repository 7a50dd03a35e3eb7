#include "engine/program/program_file.h"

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
    ~CFileHandle() { Close(); }
    CFileHandle(CFileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }

    // The result of close(2): a failing close can be the first sign of a lost write.
    int Close() {
        if (fd_ < 0) return 0;
        const int rc = close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// Looks at the path before opening it: opening a device node alone can change its state.
bool NamesNonRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// O_NONBLOCK keeps an open from waiting on a FIFO swapped in after the check.
CFileHandle OpenRegular(const std::string& path, int flags, struct stat* st) {
    CFileHandle file(open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
    if (file.IsOpen() && (fstat(file.Get(), st) != 0 || !S_ISREG(st->st_mode))) file.Close();
    return file;
}

}  // namespace

int ReadProgramFile(const std::string& path, std::vector<uint8_t>* bytes) {
    bytes->clear();
    if (path.empty()) return -1;
    if (NamesNonRegularFile(path)) return -2;
    struct stat st {};
    CFileHandle file = OpenRegular(path, O_RDONLY, &st);
    if (!file.IsOpen() || st.st_size > kMaxProgramFileBytes) return -2;
    // Never more than the size seen at the open: a file growing meanwhile is read to there.
    bytes->resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes->size()) {
        const ssize_t n = read(file.Get(), bytes->data() + got, bytes->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes->clear();
            return -2;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes->resize(got);
    return 0;
}

int WriteProgramFile(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty()) return -1;
    if (NamesNonRegularFile(path)) return -2;
    struct stat st {};
    CFileHandle file = OpenRegular(path, O_WRONLY | O_CREAT | O_TRUNC, &st);
    if (!file.IsOpen()) return -2;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(file.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -3;
        done += static_cast<size_t>(n);
    }
    return file.Close() == 0 ? 0 : -3;
}

}  // namespace quorvel
