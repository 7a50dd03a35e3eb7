#pragma once

#include <cstdint>

#include "engine/run_control.h"
#include "engine/run_outcome.h"
#include "panels/state_codes.h"

namespace quorvel {

constexpr CRunKind RunKindOf(CPanelGroup group) {
    switch (group) {
        case CPanelGroup::kSpeed:
            return CRunKind::kSpeed;
        case CPanelGroup::kTemp:
            return CRunKind::kTemp;
        case CPanelGroup::kTimer:
            return CRunKind::kTimer;
        case CPanelGroup::kRecord:
            return CRunKind::kRecord;
        case CPanelGroup::kProgram:
            break;
    }
    return CRunKind::kProgram;
}

// Joins the ended worker of a group (nothing when the slot is empty) and gives its outcome
// (1 ended on a failure; 0 a completed program or an overhead timer that ran out). A
// recording or program that ended also ends its journal.
template <class Exp>
int JoinRun(Exp& exp, CPanelGroup group) {
    switch (group) {
        case CPanelGroup::kSpeed:
            exp.JoinSpeedWorker();
            return exp.SpeedRunRes.load();
        case CPanelGroup::kTemp:
            exp.JoinTemWorker();
            return exp.TemRunRes.load();
        case CPanelGroup::kTimer:
            exp.JoinTimerWorker();
            return exp.TimerRunRes.load();
        case CPanelGroup::kRecord:
            exp.JoinRecordWorker();
            return exp.RecordRunRes.load();
        case CPanelGroup::kProgram:
            break;
    }
    exp.JoinProgWorker();
    return exp.ProgRunRes.load();
}

// The two value pairs of a combined sample: the set value in the high half, the shown
// value in the low half of each parameter.
struct CSampleHalves {
    int firstHigh;
    int firstLow;
    int secondHigh;
    int secondLow;
};

constexpr CSampleHalves SplitSample(uintptr_t wParam, intptr_t lParam) {
    const auto first = static_cast<uint64_t>(wParam);
    const auto second = static_cast<uint64_t>(lParam);
    return {static_cast<int>((first >> 16) & 0xFFFF), static_cast<int>(first & 0xFFFF),
            static_cast<int>((second >> 16) & 0xFFFF), static_cast<int>(second & 0xFFFF)};
}

}  // namespace quorvel
