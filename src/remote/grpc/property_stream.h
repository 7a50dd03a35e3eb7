#pragma once

#include <grpcpp/grpcpp.h>

#include <memory>
#include <mutex>
#include <optional>

#include "remote/observed_state.h"
#include "remote/watchable.h"

namespace quorvel::remote {

// One client's subscription to a watched state (an observable property, or how an
// observable command gets on): the current value at once, then each new value. It holds
// no thread: it writes when the state changes, one write at a time, and a value that comes
// while a write is under way replaces any that waits (a slow client gets the latest, never
// a backlog). With `last`, the call ends after the value of a state that is last. It frees
// itself when the call ends (done, the client went, or the server shuts down).
template <class Response, class Value, class State = CInstrumentState>
class CPropertyStream final : public grpc::ServerWriteReactor<Response> {
public:
    using CPick = Value (*)(const State&);
    using CFill = void (*)(const Value&, Response*);
    using CLast = bool (*)(const State&);

    CPropertyStream(CWatchable<State>& state, CPick pick, CFill fill, CLast last = nullptr)
        : state_(state),
          pick_(pick),
          fill_(fill),
          last_(last),
          link_(std::make_shared<CLink>(this)) {
        state_.Watch(link_);
        Offer(state_.Now());
    }

    void OnWriteDone(bool ok) override {
        const std::lock_guard<std::mutex> guard(mutex_);
        writing_ = false;
        if (!ok || finishWanted_ || lastWritten_) {
            FinishOnce(ok && !lastWritten_ ? grpc::Status(grpc::StatusCode::CANCELLED, "Ended.")
                                           : grpc::Status::OK);
            return;
        }
        if (waiting_ && (*waiting_ != sent_ || waitingIsLast_)) Write(*waiting_, waitingIsLast_);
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
    class CLink final : public CWatcher<State> {
    public:
        explicit CLink(CPropertyStream* stream) : stream_(stream) {}
        void Changed(const State& state) override {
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

    void Offer(const State& state) {
        const Value value = pick_(state);
        const bool last = last_ != nullptr && last_(state);
        const std::lock_guard<std::mutex> guard(mutex_);
        if (finished_ || lastWritten_) return;
        if (writing_) {
            waiting_ = value;
            waitingIsLast_ = last;
        } else if (!started_ || value != sent_ || last) {
            Write(value, last);
        }
    }

    // Under mutex_; gRPC runs the reactions on its own threads, never inside these calls.
    void Write(const Value& value, bool last) {
        started_ = true;
        lastWritten_ = last;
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

    CWatchable<State>& state_;
    const CPick pick_;
    const CFill fill_;
    const CLast last_;
    const std::shared_ptr<CLink> link_;
    std::mutex mutex_;
    Response response_;
    Value sent_{};
    std::optional<Value> waiting_;
    bool started_ = false;
    bool waitingIsLast_ = false;
    bool lastWritten_ = false;
    bool writing_ = false;
    bool finishWanted_ = false;
    bool finished_ = false;
};

}  // namespace quorvel::remote
