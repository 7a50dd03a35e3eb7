#pragma once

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

}  // namespace quorvel::sim
