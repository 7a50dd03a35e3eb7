#pragma once

#include <condition_variable>
#include <mutex>

namespace quorvel {

// A binary signal that one waiter takes and clears: the channel's access lock. Not
// re-entrant: a holder that waits again waits for itself.
class CAutoResetEvent {
public:
    explicit CAutoResetEvent(bool signalled = true) : signalled_(signalled) {}
    CAutoResetEvent(const CAutoResetEvent&) = delete;
    CAutoResetEvent& operator=(const CAutoResetEvent&) = delete;

    // Takes the signal, waiting up to timeoutMs (-1: no limit). Returns false on time-out,
    // and without taking it once the calling worker's stop is requested, even when free.
    bool Wait(int timeoutMs);
    void Set();

private:
    std::mutex mutex_;
    std::condition_variable_any cv_;
    bool signalled_;
};

}  // namespace quorvel
