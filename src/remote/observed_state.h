#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/control/controller_observer.h"

namespace quorvel::remote {

// What a remote client can watch of an instrument, as its controller last told it.
struct CInstrumentState {
    int64_t actualSpeed = 0;       // rpm; 0 while not stirring
    double actualTemperature = 0;  // degrees Celsius, as the station shows it
    bool stirring = false;
    bool heating = false;
    bool answering = true;
    std::vector<std::string> running;  // names of the busy functions, in kind order
};

// Told, on the controller's owner thread, each time the state changed.
class CStateWatcher {
public:
    virtual ~CStateWatcher() = default;
    virtual void Changed(const CInstrumentState& state) = 0;
};

// Follows a controller on its owner thread and keeps its state for the server's threads.
// A watcher may be told once more after Unwatch returned (it is held until then).
class CObservedState final : public CControllerObserver {
public:
    explicit CObservedState(bool secondIsTemperature) : secondIsTemperature_(secondIsTemperature) {}

    CInstrumentState Now() const;
    void Watch(std::shared_ptr<CStateWatcher> watcher);
    void Unwatch(const CStateWatcher* watcher);

    void OnRunStep(CRunKind kind, CRunStep step) override;
    void OnReading(CRunKind kind, int32_t first, int32_t second) override;
    void OnSample(const CRunSample& sample) override;
    void OnLinkState(CRunKind kind, int secondsLeft) override;

private:
    template <class Change>
    void Publish(Change change);

    const bool secondIsTemperature_;
    mutable std::mutex mutex_;
    CInstrumentState state_;
    std::array<bool, kRunKindCount> busy_{};
    std::array<bool, kRunKindCount> silent_{};
    std::vector<std::shared_ptr<CStateWatcher>> watchers_;
};

// The name a client sees for a function.
const char* FunctionName(CRunKind kind, bool secondIsTemperature);

}  // namespace quorvel::remote
