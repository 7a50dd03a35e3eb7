#pragma once

#include <grpcpp/grpcpp.h>

#include <memory>
#include <mutex>
#include <optional>

#include "remote/observed_state.h"

namespace quorvel::remote {

// One client's subscription to an observable property: the current value at once, then
// each new value. It holds no thread: it writes when the instrument's state changes, one
// write at a time, and a value that comes while a write is under way replaces any that
// waits (a slow client gets the latest, never a backlog). It frees itself when the call
// ends (the client went, or the server shuts down).
template <class Response, class Value>
class CPropertyStream final : public grpc::ServerWriteReactor<Response> {
public:
    using CPick = Value (*)(const CInstrumentState&);
    using CFill = void (*)(const Value&, Response*);

    CPropertyStream(CObservedState& state, CPick pick, CFill fill)
        : state_(state), pick_(pick), fill_(fill), link_(std::make_shared<CLink>(this)) {
        state_.Watch(link_);
        Offer(state_.Now());
    }

    void OnWriteDone(bool ok) override {
        const std::lock_guard<std::mutex> guard(mutex_);
        writing_ = false;
        if (!ok || finishWanted_) {
            FinishOnce(ok ? grpc::Status(grpc::StatusCode::CANCELLED, "The server stops.")
                          : grpc::Status::OK);
            return;
        }
        if (waiting_ && *waiting_ != sent_) Write(*waiting_);
        waiting_.reset();
    }

    void OnCancel() override {
        const std::lock_guard<std::mutex> guard(mutex_);
        if (writing_) {
            finishWanted_ = true;
        } else {
            FinishOnce(grpc::Status(grpc::StatusCode::CANCELLED, "The subscription ended."));
        }
    }

    void OnDone() override {
        state_.Unwatch(link_.get());
        link_->Detach();
        delete this;
    }

private:
    // What the instrument's state holds on to: it outlives the stream by as long as a
    // change that was being told when the stream ended.
    class CLink final : public CStateWatcher {
    public:
        explicit CLink(CPropertyStream* stream) : stream_(stream) {}
        void Changed(const CInstrumentState& state) override {
            const std::lock_guard<std::mutex> guard(mutex_);
            if (stream_ != nullptr) stream_->Offer(state);
        }
        void Detach() {
            const std::lock_guard<std::mutex> guard(mutex_);
            stream_ = nullptr;
        }

    private:
        std::mutex mutex_;
        CPropertyStream* stream_;
    };

    void Offer(const CInstrumentState& state) {
        const Value value = pick_(state);
        const std::lock_guard<std::mutex> guard(mutex_);
        if (finished_) return;
        if (writing_) {
            waiting_ = value;
        } else if (!started_ || value != sent_) {
            Write(value);
        }
    }

    // Under mutex_; gRPC runs the reactions on its own threads, never inside these calls.
    void Write(const Value& value) {
        started_ = true;
        writing_ = true;
        sent_ = value;
        response_.Clear();
        fill_(value, &response_);
        this->StartWrite(&response_);
    }

    void FinishOnce(const grpc::Status& status) {
        if (finished_) return;
        finished_ = true;
        this->Finish(status);
    }

    CObservedState& state_;
    const CPick pick_;
    const CFill fill_;
    const std::shared_ptr<CLink> link_;
    std::mutex mutex_;
    Response response_;
    Value sent_{};
    std::optional<Value> waiting_;
    bool started_ = false;
    bool writing_ = false;
    bool finishWanted_ = false;
    bool finished_ = false;
};

}  // namespace quorvel::remote
