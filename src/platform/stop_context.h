#pragma once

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
// given, is the mutex that a stop request takes after raising the stop flag, so it waits
// for an action in progress under the gate.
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

// Holds the calling thread's gate for its lifetime (nothing on threads without one) and
// tells whether the stop had been requested when it was taken. Nested holds on one thread
// share the outer one.
class CGateHold {
public:
    CGateHold();
    ~CGateHold();
    CGateHold(const CGateHold&) = delete;
    CGateHold& operator=(const CGateHold&) = delete;

    bool Stopped() const { return stopped_; }

private:
    std::unique_lock<std::mutex> lock_;
    bool stopped_;
};

// Runs action unless the calling thread's stop has been requested; false when it was.
// A stop request waits for the action to finish, so nothing the action does (posting a
// message, writing an outcome, an exchange) happens once the request has returned. The
// action may wait only in ways that a stop request ends.
template <class Action>
bool RunUnlessStopped(Action&& action) {
    const CGateHold hold;
    if (hold.Stopped()) return false;
    action();
    return true;
}

// Sleeps up to ms milliseconds; returns false at once when the calling thread's stop is
// requested, true after the full sleep.
bool SleepUnlessStopped(int ms);

}  // namespace quorvel
