/*
 * Checks the single-instance lock across real processes. A helper child started with
 * QUORVEL_LOCK_HOLDER takes the lock at a path, prints "held" or "refused" as one line, and keeps
 * the lock until it is killed. This lets each test hold the lock in one process and probe it from
 * another process or from this one. When the lock file cannot be used, TryAcquire returns true
 * with IsHeld false, so a start goes on without a lock. The last test pins where InstanceLockPath
 * places the file, depending on XDG_RUNTIME_DIR and TMPDIR.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace quorvel {
namespace {

using test::CTempDir;

// The helper holds the lock until it is killed.
class CHolderProcess : public test::CChildProcess {
public:
    explicit CHolderProcess(const std::string& lockPath)
        : CChildProcess({QUORVEL_LOCK_HOLDER, lockPath}) {}
    // The tests read this line before their next step, so the child has already taken or been
    // refused the lock by then.
    std::string Answer() { return ReadLine(); }
};

TEST(InstanceLock, SecondProcessIsRefused) {
    const CTempDir dir;
    const std::string path = dir.File("PlexorinCell");
    CHolderProcess first(path);
    ASSERT_EQ(first.Answer(), "held");
    CHolderProcess second(path);
    EXPECT_EQ(second.Answer(), "refused");
    CInstanceLock here(path);
    // A refused TryAcquire also leaves IsHeld false.
    EXPECT_FALSE(here.TryAcquire());
    EXPECT_FALSE(here.IsHeld());
}

TEST(InstanceLock, KilledHolderDoesNotBlockTheNextStart) {
    const CTempDir dir;
    const std::string path = dir.File("PlexorinCell");
    CHolderProcess crashed(path);
    ASSERT_EQ(crashed.Answer(), "held");
    // Kill ends the holder without any release, as a crash would, and the next TryAcquire must
    // still succeed.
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
    // Asking again on a lock this object already holds still reports success.
    EXPECT_TRUE(lock.TryAcquire());  // asking again while holding it
    // A temporary helper is started and read at once; while this process holds the lock, it
    // answers refused.
    EXPECT_EQ(CHolderProcess(path).Answer(), "refused");
    lock.Release();
    EXPECT_EQ(CHolderProcess(path).Answer(), "held");
}

// A lock file we cannot trust must not keep the station from starting.
TEST(InstanceLock, UnusableLockFileDoesNotStopTheStart) {
    const CTempDir dir;
    // A dangling symlink, a directory and a path under a missing folder each give a lock file that
    // cannot be used as one, and each must give true with nothing held.
    ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), dir.File("link").c_str()), 0);
    ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0700), 0);
    for (const char* name : {"link", "folder", "missing/lock"}) {
        CInstanceLock lock(dir.File(name));
        EXPECT_TRUE(lock.TryAcquire()) << name;
        EXPECT_FALSE(lock.IsHeld()) << name;
    }
    dir.Write("foreign", "");
    // The chown succeeds only with enough privilege, so the foreign-owner case runs only then.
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
    // Without XDG_RUNTIME_DIR, the name gets a dash and the effective user id, so users sharing
    // one temp folder get separate files.
    EXPECT_EQ(InstanceLockPath("PlexorinCell"),
              dir.Dir() + "/PlexorinCell-" + std::to_string(geteuid()));
    unsetenv("TMPDIR");
    // With neither variable set, the folder falls back to /tmp.
    EXPECT_EQ(InstanceLockPath("PlexorinCell"), "/tmp/PlexorinCell-" + std::to_string(geteuid()));
}

}  // namespace
}  // namespace quorvel
