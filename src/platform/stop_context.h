#pragma once

#include <stop_token>

namespace quorvel {

// Each worker thread carries the stop token of its CWorkerThread; other threads carry an
// empty token that is never stopped. Waits that a stop request must end (the sleep between
// ticks, the wait for a channel's lock) read it from here, so the protocol calls keep their
// plain signatures.
std::stop_token CurrentStopToken();
bool StopRequested();

// Installs a token for the calling thread for the lifetime of the scope.
class CStopScope {
public:
    explicit CStopScope(std::stop_token token);
    ~CStopScope();
    CStopScope(const CStopScope&) = delete;
    CStopScope& operator=(const CStopScope&) = delete;

private:
    std::stop_token previous_;
};

// Sleeps up to ms milliseconds; returns false at once when the calling thread's stop is
// requested, true after the full sleep.
bool SleepUnlessStopped(int ms);

}  // namespace quorvel
