// Test helper: takes the instance lock at argv[1], says "held" or "refused" on stdout,
// and keeps the lock until it is killed.
#include <unistd.h>

#include <cstdio>

#include "platform/instance_lock.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    quorvel::CInstanceLock lock(argv[1]);
    const bool only = lock.TryAcquire();
    std::puts(only && lock.IsHeld() ? "held" : only ? "not locked" : "refused");
    std::fflush(stdout);
    if (!only) return 1;
    for (;;)
        pause();
}
