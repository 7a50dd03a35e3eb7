#pragma once

#include <cstdint>

namespace quorvel {

// A set value as the wire takes it: truncated toward zero, clamped to 32 bits, NaN 0.
int32_t TruncToWire(double value);

// A set temperature in the tenths of a degree the operator typed. A float holds 45.3 as
// 45.2999992, so truncating its tenths plainly would send 452; within one float step of a
// whole tenth counts as that tenth. Every command that carries a temperature uses this.
int32_t TenthsOnWire(float degrees);

}  // namespace quorvel
