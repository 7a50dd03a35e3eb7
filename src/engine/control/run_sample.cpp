/*
 * Splits a worker's two message words into a sample's four 16-bit values, stamped with the given
 * time.
 */
#include "engine/control/run_sample.h"

namespace quorvel {

namespace {

// Bits above the lower 32 are dropped; for example, 0x012C012A gives High 300 and Low 298.
int32_t High(uint64_t v) {
    return static_cast<int32_t>((v >> 16) & 0xFFFF);
}
int32_t Low(uint64_t v) {
    return static_cast<int32_t>(v & 0xFFFF);
}

}  // namespace

CRunSample DecodeSample(uintptr_t wParam, intptr_t lParam, int64_t time) {
    const auto w = static_cast<uint64_t>(wParam);
    const auto l = static_cast<uint64_t>(lParam);
    return {time, High(w), Low(w), High(l), Low(l), 0};
}

}  // namespace quorvel
