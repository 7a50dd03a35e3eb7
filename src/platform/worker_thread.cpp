#include "platform/worker_thread.h"

#include <exception>

#include "platform/stop_context.h"

namespace quorvel {

CWorkerThread::CWorkerThread(std::function<int()> body)
    : thread_([this, body = std::move(body)](std::stop_token token) {
          CStopScope scope(std::move(token), &gate_);
          exitCode_.store(body());
          finished_.store(true);
      }) {}

std::unique_ptr<CWorkerThread> CWorkerThread::Start(std::function<int()> body) {
    try {
        return std::unique_ptr<CWorkerThread>(new CWorkerThread(std::move(body)));
    } catch (const std::exception&) {
        return nullptr;  // std::system_error: no thread to be had; std::bad_alloc
    }
}

CWorkerThread::~CWorkerThread() {
    RequestStop();
    Join();
}

void CWorkerThread::RequestStop() {
    // The flag goes up before the gate is taken: an action under the gate that waits (for
    // the channel's lock, which the stopper may hold) sees it and gives up, so this never
    // waits for a wait that only the stopper could end.
    thread_.request_stop();
    const std::lock_guard inProgressDone(gate_);
}

void CWorkerThread::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace quorvel
