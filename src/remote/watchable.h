#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace quorvel::remote {

// Told, on the thread that changed the state, each time it changed.
template <class State>
class CWatcher {
public:
    virtual ~CWatcher() = default;
    virtual void Changed(const State& state) = 0;
};

// A state that one thread changes and others read and watch. A watcher may be told once
// more after Unwatch returned (it is held until then).
template <class State>
class CWatchable {
public:
    State Now() const {
        const std::lock_guard<std::mutex> guard(mutex_);
        return state_;
    }
    void Watch(std::shared_ptr<CWatcher<State>> watcher) {
        const std::lock_guard<std::mutex> guard(mutex_);
        watchers_.push_back(std::move(watcher));
    }
    void Unwatch(const CWatcher<State>* watcher) {
        const std::lock_guard<std::mutex> guard(mutex_);
        std::erase_if(watchers_, [watcher](const auto& w) { return w.get() == watcher; });
    }

    size_t WatcherCount() const {
        const std::lock_guard<std::mutex> guard(mutex_);
        return watchers_.size();
    }

protected:
    // change(State&) runs under the lock; the watchers are told outside it, so one may
    // unwatch itself meanwhile.
    template <class Change>
    void Publish(Change change) {
        State now;
        std::vector<std::shared_ptr<CWatcher<State>>> watchers;
        {
            const std::lock_guard<std::mutex> guard(mutex_);
            change(state_);
            now = state_;
            watchers = watchers_;
        }
        for (const auto& watcher : watchers)
            watcher->Changed(now);
    }

private:
    mutable std::mutex mutex_;
    State state_;
    std::vector<std::shared_ptr<CWatcher<State>>> watchers_;
};

}  // namespace quorvel::remote
