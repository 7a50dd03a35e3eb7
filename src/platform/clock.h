#pragma once

#include <cstdint>

namespace quorvel {

// Milliseconds on a monotonic clock: elapsed time, never processor time.
int64_t MonotonicMs();

// Plain sleep that nothing cuts short; for waits inside an exchange.
void SleepMs(int ms);

}  // namespace quorvel
