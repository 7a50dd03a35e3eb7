#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sim_device.h"

namespace quorvel::soak {

// When a fault was injected, in seconds since 1970 (the journal's clock).
struct CFaultWindow {
    std::string kind;
    int64_t from = 0;
    int64_t to = 0;
};

// Injects faults into the simulator on a five-minute cycle: an unplug with a replug 5 to
// 40 s later, a few noisy replies, a silent minute and a slow minute, then quiet.
class CFaultSchedule {
public:
    CFaultSchedule(sim::CSimDevice& device, unsigned seed) : device_(device), random_(seed) {}

    // Call about once a second with the seconds since the soak began.
    void Tick(int64_t elapsedSeconds);
    // Ends a fault still going on.
    void Finish();
    const std::vector<CFaultWindow>& Windows() const { return windows_; }
    // True when no fault is going on and none begins within the next few seconds, so a
    // run started now reaches the instrument (a start that never does ends at once).
    bool Quiet(int64_t elapsedSeconds) const;

    static constexpr int64_t kCycleSeconds = 300;

private:
    void Begin(const std::string& kind, int64_t seconds);
    void EndCurrent();

    sim::CSimDevice& device_;
    std::mt19937 random_;
    std::vector<CFaultWindow> windows_;
    int64_t endsAt_ = -1;  // elapsed second at which the current fault ends; -1 none
    int64_t lastSecond_ = -1;
};

}  // namespace quorvel::soak
