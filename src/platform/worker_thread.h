#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace quorvel {

// A thread with a stop request instead of forced termination. The body runs at once; its
// stop token is the thread's current token, so SleepUnlessStopped and lock waits inside
// it end when RequestStop() is called.
class CWorkerThread {
public:
    explicit CWorkerThread(std::function<int()> body);
    ~CWorkerThread();  // requests the stop and joins
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    void RequestStop();
    void Join();
    bool Finished() const { return finished_.load(); }
    int ExitCode() const { return exitCode_.load(); }

private:
    std::mutex gate_;  // held while the stop is requested
    std::atomic<int> exitCode_{-1};
    std::atomic<bool> finished_{false};
    std::jthread thread_;
};

}  // namespace quorvel
