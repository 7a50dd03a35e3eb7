#pragma once

namespace quorvel {

// The five functions of a panel, in the order of their state code groups.
enum class CPanelGroup { kSpeed = 0, kTemp = 1, kTimer = 2, kRecord = 3, kProgram = 4 };
inline constexpr int kPanelGroupCount = 5;

// Within a group, the code is its base plus one of these steps.
enum CStateStep {
    kStepIdle = 0,
    kStepStartRequested = 1,
    kStepRunning = 2,
    kStepStopRequested = 3,
    kStepStopped = 4,
    kStepEnded = 5,
};

inline constexpr int kFirstGroupBase = 6;
inline constexpr int kGroupSize = 6;
inline constexpr int kLastStateCode = kFirstGroupBase + kGroupSize * kPanelGroupCount - 1;

constexpr int GroupBase(CPanelGroup group) {
    return kFirstGroupBase + kGroupSize * static_cast<int>(group);
}
constexpr int StateCode(CPanelGroup group, CStateStep step) {
    return GroupBase(group) + step;
}
// The group index of a code, or -1 for a code of no group.
constexpr int GroupIndexOf(int code) {
    return code < kFirstGroupBase || code > kLastStateCode ? -1
                                                           : (code - kFirstGroupBase) / kGroupSize;
}
constexpr int StepOf(int code) {
    return (code - kFirstGroupBase) % kGroupSize;
}
// Start requested, running and stop requested keep a function busy.
constexpr bool StepBusy(int step) {
    return step >= kStepStartRequested && step <= kStepStopRequested;
}
// The start/stop button's mode: 2 (stop caption) while running or stopping, else 1.
constexpr int StepButtonMode(int step) {
    return step == kStepRunning || step == kStepStopRequested ? 2 : 1;
}
// A request in progress disables the button, so it can't be pressed twice.
constexpr bool StepButtonEnabled(int step) {
    return step != kStepStartRequested && step != kStepStopRequested;
}

}  // namespace quorvel
