#pragma once

#include "engine/control/controller_observer.h"
#include "engine/control/run_kind.h"
#include "widgets/my_run_stop_bt.h"

namespace quorvel {

// The state codes of the functions: five groups of six, one group a function in run-kind
// order; within a group, the code is its base plus the function's step.
inline constexpr int kFirstGroupBase = 6;
inline constexpr int kGroupSize = 6;
inline constexpr int kLastStateCode = kFirstGroupBase + kGroupSize * kRunKindCount - 1;

constexpr int GroupBase(CRunKind kind) {
    return kFirstGroupBase + kGroupSize * static_cast<int>(kind);
}
constexpr int StateCode(CRunKind kind, CRunStep step) {
    return GroupBase(kind) + static_cast<int>(step);
}
// The function of a code, false for a code of no group.
constexpr bool KindOfCode(int code, CRunKind* kind) {
    if (code < kFirstGroupBase || code > kLastStateCode) return false;
    *kind = kRunKinds[static_cast<size_t>((code - kFirstGroupBase) / kGroupSize)];
    return true;
}
constexpr CRunStep StepOf(int code) {
    return static_cast<CRunStep>((code - kFirstGroupBase) % kGroupSize);
}
// Start requested, running and stop requested keep a function busy.
constexpr bool StepBusy(CRunStep step) {
    return step == CRunStep::kStartRequested || step == CRunStep::kRunning ||
           step == CRunStep::kStopRequested;
}
// The start/stop button shows its stop caption while running or stopping.
constexpr int StepButtonMode(CRunStep step) {
    return step == CRunStep::kRunning || step == CRunStep::kStopRequested
               ? CMyRunStopBt::kStopMode
               : CMyRunStopBt::kStartMode;
}
// A request in progress disables the button, so it can't be pressed twice.
constexpr bool StepButtonEnabled(CRunStep step) {
    return step != CRunStep::kStartRequested && step != CRunStep::kStopRequested;
}

}  // namespace quorvel
