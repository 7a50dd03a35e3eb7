/*
 * Packs a CProgPosition into two pointer-sized message parameters and unpacks it again, using the
 * header's bit layout of two 32-bit fields for each parameter.
 */
#include "engine/program/program_position.h"

namespace quorvel {

namespace {

constexpr uint64_t kLow = 0xFFFFFFFFu;

uint64_t Pack(uint32_t high, uint32_t low) {
    return (static_cast<uint64_t>(high) << 32) | low;
}

}  // namespace

uintptr_t PositionWParam(const CProgPosition& p) {
    return static_cast<uintptr_t>(
        Pack(static_cast<uint32_t>(p.step), static_cast<uint32_t>(p.cycle)));
}

intptr_t PositionLParam(const CProgPosition& p) {
    return static_cast<intptr_t>(
        Pack(static_cast<uint32_t>(p.phase), static_cast<uint32_t>(p.seconds)));
}

CProgPosition PositionOf(uintptr_t wParam, intptr_t lParam) {
    const auto w = static_cast<uint64_t>(wParam);
    const auto l = static_cast<uint64_t>(lParam);
    CProgPosition p;
    // Signed fields pass through uint32_t, so a negative value round-trips: -1 is packed as all
    // ones and read back as -1.
    p.step = static_cast<int32_t>(static_cast<uint32_t>(w >> 32));
    p.cycle = static_cast<int32_t>(static_cast<uint32_t>(w & kLow));
    const uint64_t phase = l >> 32;
    // A phase number above kWait decodes as kRun instead of being cast to a value the enum does
    // not name.
    p.phase = phase <= static_cast<uint64_t>(CProgPhase::kWait) ? static_cast<CProgPhase>(phase)
                                                                : CProgPhase::kRun;
    p.seconds = static_cast<int32_t>(static_cast<uint32_t>(l & kLow));
    return p;
}

}  // namespace quorvel
