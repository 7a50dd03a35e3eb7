/*
 * Reads and replaces whole files through POSIX calls. ReadFileHead opens the file through a helper
 * that accepts only a regular file, then copies it in 64 KiB chunks until end of file or until
 * maxBytes are held. ReplaceFile writes into a uniquely named file in the target's folder and
 * copies the old file's permissions onto it. It then flushes that file, renames it over the target
 * and flushes the folder, so the rename itself reaches the disk.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/unique_fd.h"

namespace quorvel {

namespace {

// O_NONBLOCK keeps a FIFO or device in place of the file from blocking the open.
CUniqueFd OpenRegularForReading(const std::string& path, struct stat* st, int* error) {
    CUniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // On failure *error takes errno and a closed descriptor is returned; callers test IsOpen
    // rather than *error.
    if (!fd.IsOpen()) {
        *error = errno;
        return fd;
    }
    if (fstat(fd.Get(), st) != 0) {
        *error = errno;
        fd.Reset();
    } else if (!S_ISREG(st->st_mode)) {
        *error = S_ISDIR(st->st_mode) ? EISDIR : EINVAL;
        fd.Reset();
    }
    return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes also counts as failure, so the loop cannot spin without progress.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // "name" gives ".", "/name" gives "/", and "a/b/name" gives "a/b".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name of our own beside the target; O_EXCL never reuses a file someone left there.
CUniqueFd CreateTemporaryBeside(const std::string& path, mode_t mode, std::string* tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempPath = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        CUniqueFd fd(open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        // Only a name clash moves on to the next counter value; any other open error ends the
        // search at once and returns the closed descriptor.
        if (fd.IsOpen() || errno != EEXIST) return fd;
    }
    return CUniqueFd();
}

void SyncFolder(const std::string& path) {
    const CUniqueFd dir(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen()) fsync(dir.Get());
}

}  // namespace

int ReadFileHead(const std::string& path, size_t maxBytes, std::string* out, bool* truncated) {
    out->clear();
    *truncated = false;
    struct stat st {};
    int error = 0;
    const CUniqueFd fd = OpenRegularForReading(path, &st, &error);
    if (!fd.IsOpen()) return error;
    // The size only sizes the reservation: a negative size counts as 0, and a file that grows
    // while it is read still stops at maxBytes.
    out->reserve(std::min(static_cast<size_t>(std::max<off_t>(st.st_size, 0)), maxBytes));
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd.Get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        // With maxBytes 4 and a 5-byte file, the first read gives n=5 > room 4, so 4 bytes are
        // kept and *truncated is set. A 4-byte file fills exactly, the next read returns 0, and
        // *truncated stays false.
        const size_t room = maxBytes - out->size();
        if (static_cast<size_t>(n) > room) {
            out->append(chunk, room);
            *truncated = true;
            return 0;
        }
        out->append(chunk, static_cast<size_t>(n));
    }
}

int ReplaceFile(const std::string& path, std::string_view bytes) {
    struct stat old {};
    const bool exists = stat(path.c_str(), &old) == 0;
    std::string tempPath;
    const CUniqueFd fd = CreateTemporaryBeside(path, 0666, &tempPath);
    if (!fd.IsOpen()) return -1;
    // The new file starts as 0666 less the umask; fchmod then gives it the old file's permission
    // bits, and when there is no target the default stays.
    const bool written = (!exists || fchmod(fd.Get(), old.st_mode & 07777) == 0) &&
                         WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0;
    // The temporary file is unlinked on every failure after its creation, so the target stays as
    // it was.
    if (!written || rename(tempPath.c_str(), path.c_str()) != 0) {
        unlink(tempPath.c_str());
        return -1;
    }
    SyncFolder(path);
    return 0;
}

}  // namespace quorvel
