#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "temp_dir.h"

namespace quorvel {
namespace {

using test::CTempDir;

// The helper program as a real second process, talking over pipes.
class CHolderProcess {
public:
    explicit CHolderProcess(const std::string& lockPath) {
        int in[2];
        int out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(in[1]);
            close(out[0]);
            execl(QUORVEL_LOCK_HOLDER, QUORVEL_LOCK_HOLDER, lockPath.c_str(), nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~CHolderProcess() {
        Kill();
        close(stdin_);
        close(stdout_);
    }

    // The helper's one line of output, or "" when none comes within 10 s.
    std::string Answer() {
        std::string line;
        char c;
        pollfd p{stdout_, POLLIN, 0};
        while (poll(&p, 1, 10000) == 1 && read(stdout_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
};

TEST(InstanceLock, SecondProcessIsRefused) {
    const CTempDir dir;
    const std::string path = dir.File("PlexorinCell");
    CHolderProcess first(path);
    ASSERT_EQ(first.Answer(), "held");
    CHolderProcess second(path);
    EXPECT_EQ(second.Answer(), "refused");
    CInstanceLock here(path);
    EXPECT_FALSE(here.TryAcquire());
    EXPECT_FALSE(here.IsHeld());
}

TEST(InstanceLock, KilledHolderDoesNotBlockTheNextStart) {
    const CTempDir dir;
    const std::string path = dir.File("PlexorinCell");
    CHolderProcess crashed(path);
    ASSERT_EQ(crashed.Answer(), "held");
    crashed.Kill();
    CInstanceLock next(path);
    EXPECT_TRUE(next.TryAcquire());
    EXPECT_TRUE(next.IsHeld());
}

TEST(InstanceLock, ReleaseLetsAnotherProcessIn) {
    const CTempDir dir;
    const std::string path = dir.File("PlexorinCell");
    CInstanceLock lock(path);
    ASSERT_TRUE(lock.TryAcquire());
    EXPECT_TRUE(lock.TryAcquire());  // asking again while holding it
    EXPECT_EQ(CHolderProcess(path).Answer(), "refused");
    lock.Release();
    EXPECT_EQ(CHolderProcess(path).Answer(), "held");
}

// A lock file we cannot trust must not keep the station from starting.
TEST(InstanceLock, UnusableLockFileDoesNotStopTheStart) {
    const CTempDir dir;
    ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), dir.File("link").c_str()), 0);
    ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0700), 0);
    for (const char* name : {"link", "folder", "missing/lock"}) {
        CInstanceLock lock(dir.File(name));
        EXPECT_TRUE(lock.TryAcquire()) << name;
        EXPECT_FALSE(lock.IsHeld()) << name;
    }
    dir.Write("foreign", "");
    if (chown(dir.File("foreign").c_str(), 65534, 65534) == 0) {
        CInstanceLock lock(dir.File("foreign"));
        EXPECT_TRUE(lock.TryAcquire());
        EXPECT_FALSE(lock.IsHeld());
    }
}

TEST(InstanceLock, LivesInTheRuntimeFolderElsePerUserInTemp) {
    const CTempDir dir;
    setenv("XDG_RUNTIME_DIR", dir.Dir().c_str(), 1);
    EXPECT_EQ(InstanceLockPath("PlexorinCell"), dir.Dir() + "/PlexorinCell");
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", dir.Dir().c_str(), 1);
    EXPECT_EQ(InstanceLockPath("PlexorinCell"),
              dir.Dir() + "/PlexorinCell-" + std::to_string(geteuid()));
    unsetenv("TMPDIR");
    EXPECT_EQ(InstanceLockPath("PlexorinCell"), "/tmp/PlexorinCell-" + std::to_string(geteuid()));
}

}  // namespace
}  // namespace quorvel
