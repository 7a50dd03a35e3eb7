#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quorvel {

// A thread with a stop request instead of forced termination. The body runs at once; its
// stop token is the thread's current token, so SleepUnlessStopped and lock waits inside
// it end when RequestStop() is called.
class CWorkerThread {
public:
    // Null when the system refuses a thread (nothing runs then).
    static std::unique_ptr<CWorkerThread> Start(std::function<int()> body);
    ~CWorkerThread();  // requests the stop and joins
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Raises the stop and waits for the body's action in progress under its gate
    // (RunUnlessStopped) to finish; after it returns the body starts no such action.
    void RequestStop();
    void Join();
    bool Finished() const { return finished_.load(); }
    int ExitCode() const { return exitCode_.load(); }

private:
    explicit CWorkerThread(std::function<int()> body);

    std::mutex gate_;
    std::atomic<int> exitCode_{-1};
    std::atomic<bool> finished_{false};
    std::jthread thread_;
};

}  // namespace quorvel
