/*
 * Keeps each thread's stop token and gate in thread-local variables. CStopScope installs them and
 * restores them afterwards, CGateHold locks the gate only at the outermost nesting, and
 * SleepUnlessStopped waits on the token.
 */
#include "platform/stop_context.h"

#include <chrono>
#include <condition_variable>

namespace quorvel {

namespace {
thread_local std::stop_token t_token;
thread_local std::mutex* t_gate = nullptr;
// Counts the live CGateHold objects on this thread, so that only the first one locks the gate.
thread_local int t_gateDepth = 0;
}  // namespace

std::stop_token CurrentStopToken() {
    return t_token;
}

bool StopRequested() {
    return t_token.stop_requested();
}

CStopScope::CStopScope(std::stop_token token, std::mutex* gate)
    : previousToken_(t_token), previousGate_(t_gate) {
    t_token = std::move(token);
    t_gate = gate;
}

CStopScope::~CStopScope() {
    t_token = previousToken_;
    t_gate = previousGate_;
}

CGateHold::CGateHold() {
    // Inner holds keep an empty lock, and the gate is released when the outer hold's lock_ is
    // destroyed.
    if (t_gate != nullptr && t_gateDepth == 0) lock_ = std::unique_lock(*t_gate);
    ++t_gateDepth;
    // The flag is read after the gate is taken, so a stop raised while this thread waited for the
    // gate is seen here.
    stopped_ = t_token.stop_requested();
}

CGateHold::~CGateHold() {
    --t_gateDepth;
}

bool SleepUnlessStopped(int ms) {
    std::mutex mutex;
    std::condition_variable_any cv;
    std::unique_lock lock(mutex);
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
    // The predicate is never true, so the wait ends only at the deadline or on a stop request.
    // With ms <= 0 it returns at once.
    cv.wait_until(lock, t_token, until, [] { return false; });
    return !t_token.stop_requested();
}

}  // namespace quorvel
