#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/control/controller_observer.h"
#include "remote/watchable.h"

namespace quorvel::remote {

// A recorded sample as a client sees it.
struct CRemoteSample {
    int64_t setSpeed = 0;
    int64_t speed = 0;
    double setSecond = 0;  // degrees Celsius; overhead: the reading's state
    double second = 0;     // degrees Celsius; overhead: the reading
    int64_t index = 0;     // in the run data: no two samples of a run are equal

    bool operator==(const CRemoteSample&) const = default;
};

// An overhead stirrer's auxiliary reading, as its panel shows it.
struct CAuxReading {
    int64_t state = 0;
    double value = 0;

    bool operator==(const CAuxReading&) const = default;
};

// What a remote client can watch of an instrument, as its controller last told it.
struct CInstrumentState {
    int64_t actualSpeed = 0;       // rpm; 0 while not stirring
    double actualTemperature = 0;  // degrees Celsius, as the station shows it
    bool stirring = false;
    bool heating = false;
    bool reading = false;  // an overhead stirrer's auxiliary reading
    bool recording = false;
    bool answering = true;
    CRemoteSample latestSample;
    int64_t sampleCount = 0;              // of the current or last recording or program
    std::vector<std::string> running;     // names of the busy functions, in kind order
    std::vector<CAuxReading> auxReading;  // the latest, once one was read; else empty
};

using CStateWatcher = CWatcher<CInstrumentState>;

// Follows a controller on its owner thread and keeps its state for the server's threads,
// which watch it.
class CObservedState final : public CControllerObserver, public CWatchable<CInstrumentState> {
public:
    // hasAuxReading: an overhead stirrer whose model has the auxiliary reading, which its
    // samples then carry too.
    CObservedState(bool secondIsTemperature, bool hasAuxReading)
        : secondIsTemperature_(secondIsTemperature), hasAuxReading_(hasAuxReading) {}

    void OnRunStep(CRunKind kind, CRunStep step) override;
    void OnReading(CRunKind kind, int32_t first, int32_t second) override;
    void OnSample(const CRunSample& sample) override;
    void OnLinkState(CRunKind kind, int secondsLeft) override;

private:
    const bool secondIsTemperature_;
    const bool hasAuxReading_;
    // Changed under the state's lock, in Publish.
    std::array<bool, kRunKindCount> busy_{};
    std::array<bool, kRunKindCount> silent_{};
};

// The name a client sees for a function.
const char* FunctionName(CRunKind kind, bool secondIsTemperature);

}  // namespace quorvel::remote
