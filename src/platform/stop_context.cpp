#include "platform/stop_context.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quorvel {

namespace {
thread_local std::stop_token t_token;
}

std::stop_token CurrentStopToken() {
    return t_token;
}

bool StopRequested() {
    return t_token.stop_requested();
}

CStopScope::CStopScope(std::stop_token token) : previous_(t_token) {
    t_token = std::move(token);
}

CStopScope::~CStopScope() {
    t_token = previous_;
}

bool SleepUnlessStopped(int ms) {
    std::mutex mutex;
    std::condition_variable_any cv;
    std::unique_lock lock(mutex);
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
    cv.wait_until(lock, t_token, until, [] { return false; });
    return !t_token.stop_requested();
}

}  // namespace quorvel
