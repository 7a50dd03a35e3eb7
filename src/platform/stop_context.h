#pragma once

#include <functional>
#include <mutex>
#include <stop_token>

namespace quorvel {

// Each worker thread carries the stop token of its CWorkerThread; other threads carry an
// empty token that is never stopped. Waits that a stop request must end (the sleep between
// ticks, the wait for a channel's lock) read it from here, so the protocol calls keep their
// plain signatures.
std::stop_token CurrentStopToken();
bool StopRequested();

// Installs a token for the calling thread for the lifetime of the scope. The gate, when
// given, is the mutex that the stopping thread holds while it requests the stop.
class CStopScope {
public:
    explicit CStopScope(std::stop_token token, std::mutex* gate = nullptr);
    ~CStopScope();
    CStopScope(const CStopScope&) = delete;
    CStopScope& operator=(const CStopScope&) = delete;

private:
    std::stop_token previousToken_;
    std::mutex* previousGate_;
};

// Runs action unless the calling thread's stop has been requested; false when it was.
// A stop cannot be requested while the action runs, so nothing the action does (posting a
// message, writing an outcome) can happen after a stop request.
bool RunUnlessStopped(const std::function<void()>& action);

// Sleeps up to ms milliseconds; returns false at once when the calling thread's stop is
// requested, true after the full sleep.
bool SleepUnlessStopped(int ms);

}  // namespace quorvel
