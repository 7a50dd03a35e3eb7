#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "sim_frame.h"

namespace quorvel::sim {

// What a simulated instrument does with one request: its reply frame, or nothing when a
// real instrument would stay silent (unknown code, wrong command set).
class CSimInstrument {
public:
    virtual ~CSimInstrument() = default;
    // simSeconds is the instrument's own clock, which the time scale may speed up.
    virtual std::optional<std::vector<uint8_t>> Answer(const CRequest& request,
                                                       double simSeconds) = 0;
    virtual std::string Describe() const = 0;
};

// A motor speed moving toward its target by at most maxStep.
inline double Ramp(double value, double target, double maxStep) {
    return target > value ? std::min(target, value + maxStep) : std::max(target, value - maxStep);
}

}  // namespace quorvel::sim
