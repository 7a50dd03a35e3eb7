#pragma once

#include <array>
#include <cstddef>

namespace quorvel {

// The five functions of an instrument, each with at most one worker at a time, in the
// order of their state-code groups. The overhead stirrer's second function is its
// auxiliary reading where the magnetic stirrer heats.
enum class CRunKind { kSpeed = 0, kTemp = 1, kTimer = 2, kRecord = 3, kProgram = 4 };

inline constexpr size_t kRunKindCount = 5;
inline constexpr std::array<CRunKind, kRunKindCount> kRunKinds = {
    CRunKind::kSpeed, CRunKind::kTemp, CRunKind::kTimer, CRunKind::kRecord, CRunKind::kProgram};

constexpr size_t IndexOf(CRunKind kind) {
    return static_cast<size_t>(kind);
}

// Recordings and programs feed the curves, the run data and the journal.
constexpr bool RecordsSamples(CRunKind kind) {
    return kind == CRunKind::kRecord || kind == CRunKind::kProgram;
}

}  // namespace quorvel
