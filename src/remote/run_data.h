#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/control/instrument_controller.h"

namespace quorvel::remote {

// A sample of the run data as a client downloads it: the second channel is the plate's
// temperature on a magnetic stirrer, the auxiliary reading on an overhead one; the other
// pair stays 0.
struct CRemoteRunSample {
    int64_t time = 0;  // seconds since the epoch
    int64_t setSpeed = 0;
    int64_t speed = 0;
    double setTemperature = 0;
    double temperature = 0;
    int64_t auxState = 0;
    double auxValue = 0;
    int64_t gapSeconds = 0;

    bool operator==(const CRemoteRunSample&) const = default;
};

// A page of the run data: at most kRunDataPageSamples samples, so that a reply stays far
// below gRPC's message limit however long the run, and the count of the whole.
struct CRunDataPage {
    int64_t totalSamples = 0;
    std::vector<CRemoteRunSample> samples;
};

inline constexpr size_t kRunDataPageSamples = 1000;

CRemoteRunSample RemoteRunSampleOf(const CRunSample& sample, bool secondIsTemperature);

// Owner thread: the page of the controller's run data that begins at first (>= 0).
void ReadRunDataPage(const CInstrumentController& controller, int64_t first, CRunDataPage* page);

}  // namespace quorvel::remote
