#pragma once

#include <cstdint>

namespace quorvel {

// Where workers and controls post their numbered messages (3030..3038, 7036..7055).
// Posting never waits for the receiver.
class CMessageTarget {
public:
    virtual ~CMessageTarget() = default;
    virtual void Post(unsigned msg, uintptr_t wParam, intptr_t lParam) = 0;
};

}  // namespace quorvel
