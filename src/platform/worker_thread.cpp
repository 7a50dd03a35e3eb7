#include "platform/worker_thread.h"

#include "platform/stop_context.h"

namespace quorvel {

CWorkerThread::CWorkerThread(std::function<int()> body)
    : thread_([this, body = std::move(body)](std::stop_token token) {
          CStopScope scope(std::move(token), &gate_);
          exitCode_.store(body());
          finished_.store(true);
      }) {}

CWorkerThread::~CWorkerThread() {
    RequestStop();
    Join();
}

void CWorkerThread::RequestStop() {
    thread_.request_stop();
}

void CWorkerThread::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace quorvel
